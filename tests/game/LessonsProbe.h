#pragma once
// A stand-in for the tutorial: it listens to the run's moments while it lives and keeps
// what it heard.
#include "game/data/Lessons.h"

#include <algorithm>
#include <vector>

namespace talom::game::test {

class LessonsProbe : public Lessons {
  public:
    LessonsProbe() { Listen(this); }
    ~LessonsProbe() override { StopListening(this); }
    LessonsProbe(const LessonsProbe&) = delete;
    LessonsProbe& operator=(const LessonsProbe&) = delete;

    void OnWave(int wave) override { waves.push_back(wave); }
    void OnMoment(LessonMoment moment) override { moments.push_back(moment); }
    int Heard(LessonMoment moment) const {
        return static_cast<int>(std::count(moments.begin(), moments.end(), moment));
    }

    std::vector<int> waves;
    std::vector<LessonMoment> moments;
};

} // namespace talom::game::test
