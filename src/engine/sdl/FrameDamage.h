#pragma once
// What changed on screen since the last frame. Every graphic drawn is recorded with a number
// that sums up everything its pixels depend on (its state) and the box of output pixels it
// covers; comparing a frame's records with the last frame's gives the regions to redraw: the
// old and new boxes of whatever changed, appeared, went away or changed places in the drawing
// order with something it overlaps. A still screen gives none, and is not drawn at all.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace talom::engine {

// A box of output pixels, [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    bool Overlaps(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelBox Union(const PixelBox& o) const;
    PixelBox Intersect(const PixelBox& o) const;
};

class FrameDamage {
  public:
    // At most this many separate regions a frame; more are merged, the closest first. Boxes
    // are joined only where one box costs fewer pixels than two (see Damage), so what is
    // redrawn stays close to what changed; regions may overlap.
    static constexpr std::size_t MAX_REGIONS = 16;

    // Starts comparing a frame drawn into an output of w x h pixels. A new output size, or
    // Invalidate(), makes the whole output one region.
    void Begin(int w, int h);
    // The box `id` covered last frame, when it was drawn with the same `state` and its picture
    // was final; null when it must be measured again.
    const PixelBox* Unchanged(const void* id, std::uint64_t state) const;
    // Records the next graphic of this frame, in drawing order.
    void Add(const void* id, std::uint64_t state, PixelBox box);
    // After Finish: marks the frame's `index`th graphic as drawn with a stand-in picture (a
    // sprite still being made at its size), so it counts as changed next frame.
    void MarkProvisional(std::size_t index);
    // Ends the comparison. The regions to redraw, each inside the output; none when nothing
    // changed.
    const std::vector<PixelBox>& Finish();
    // True when the regions of this frame are the whole output.
    bool Full() const { return full; }
    // With `whole`, any change at all makes the whole output the one region (an output that
    // does not keep its pixels between frames).
    void SetWholeOnChange(bool whole) { wholeOnChange = whole; }
    // Forgets the last frame: the next one is redrawn whole (a new target, lost pixels).
    void Invalidate() { invalid = true; }

  private:
    struct Record {
        const void* id = nullptr;
        std::uint64_t state = 0;
        PixelBox box;
        bool provisional = false;
    };
    void Damage(PixelBox box);
    void Merge();

    std::vector<Record> last, now;
    std::unordered_map<const void*, std::size_t> lastIndex;
    std::vector<PixelBox> regions;
    PixelBox output;
    bool invalid = true;
    bool full = false;
    bool wholeOnChange = false;
};

} // namespace talom::engine
