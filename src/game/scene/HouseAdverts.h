#pragma once
// The game's own adverts: the house advert service over the pages of
// content/house_ads.json, drawn in the game's look.
#include "engine/ads/AdService.h"
#include "engine/ads/HouseAdContent.h"

#include <memory>
#include <string>

namespace talom::game {

class HouseAdverts {
  public:
    // The pages and look of the house adverts from `file`. A missing or damaged file is logged
    // with what is wrong and gives no pages: the game then runs without adverts.
    static engine::HouseAdContent LoadContent(const std::string& file);
    // The file the game reads them from.
    static std::string ContentFile();
    // The service the game ships, over the shipped pages.
    static std::shared_ptr<engine::AdService> MakeService(unsigned seed = 0);
};

} // namespace talom::game
