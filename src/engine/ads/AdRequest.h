#pragma once
// What the game hands an advert service when it asks for adverts: the request of one load,
// the banner's size and place, and the settings of the service's start-up.
#include <string>

namespace talom::engine {

// One load of an advert. The game only ever sends the default request.
struct AdRequest {};

// Banner sizes: the standard strip (320 x 50 on a phone, stretched across our canvas).
enum class AdSize { Banner };

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom };

// The service's start-up settings.
struct AdConfiguration {
    // The game is paused while a full-screen advert is up.
    bool pauseAppWhileShowing = true;
    // Frequency caps are counted across the game's own adverts.
    bool sameAppKey = true;
};

} // namespace talom::engine
