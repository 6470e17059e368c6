# Build-time assets: the art generator (Node.js, Game Icons from npm), the synthesiser
# (talom-synth, built here and run as a host tool) and the manifest joining them.
# Everything lands in ${TALOM_BUILD_ASSETS}: art/, sounds/, manifest.json, contact sheet.

set(TALOM_ART_DIR ${CMAKE_CURRENT_SOURCE_DIR}/art)
set(TALOM_SYNTH_DIR ${CMAKE_CURRENT_SOURCE_DIR}/synth)

# --- the synthesiser -------------------------------------------------------------------
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
# The clips' recipes and their making, without any file format: the game links this and makes
# its sounds on first run; the build's synthesiser writes them to Ogg files.
add_library(talom_synth_make STATIC
  ${TALOM_SYNTH_DIR}/Buffer.cpp
  ${TALOM_SYNTH_DIR}/Recipes.cpp
  ${TALOM_SYNTH_DIR}/Music.cpp
  ${TALOM_SYNTH_DIR}/Clips.cpp)
target_include_directories(talom_synth_make PUBLIC ${TALOM_SYNTH_DIR})
target_link_libraries(talom_synth_make PUBLIC nlohmann_json::nlohmann_json)

# The same with the sound files, for the synthesiser and the tests.
add_library(talom_synth_core STATIC ${TALOM_SYNTH_DIR}/SoundFile.cpp)
target_link_libraries(talom_synth_core PUBLIC talom_synth_make PkgConfig::VORBISENC)

add_executable(talom-synth ${TALOM_SYNTH_DIR}/main.cpp)
target_link_libraries(talom-synth PRIVATE talom_synth_core)

set(TALOM_SOUNDS_LIST ${TALOM_BUILD_ASSETS}/sounds/sounds.json)
add_custom_command(
  OUTPUT ${TALOM_SOUNDS_LIST}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TALOM_BUILD_ASSETS}/sounds
  COMMAND talom-synth ${TALOM_SYNTH_DIR}/clips.json ${TALOM_BUILD_ASSETS}/sounds ${TALOM_SOUNDS_LIST}
  DEPENDS talom-synth ${TALOM_SYNTH_DIR}/clips.json
  COMMENT "Synthesising sounds and music"
  VERBATIM)

# --- the art generator -----------------------------------------------------------------
find_program(TALOM_NODE NAMES node nodejs)
if(NOT TALOM_NODE)
  message(WARNING "Node.js not found: the art cannot be generated. Run ./scripts/run or ./scripts/test once to install it.")
  set(TALOM_NODE node)
endif()
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/node_modules/@iconify-json/game-icons/icons.json)
  message(WARNING "node_modules is missing the Game Icons set: the art step will fail until "
                  "./scripts/run or ./scripts/test has run once (they run npm install).")
endif()

file(GLOB TALOM_ART_SOURCES CONFIGURE_DEPENDS ${TALOM_ART_DIR}/*.mjs ${TALOM_ART_DIR}/*.json)
file(GLOB TALOM_CONTENT_FILES CONFIGURE_DEPENDS ${TALOM_SOURCE_ASSETS}/content/*.json)
set(TALOM_CARDS_JSON ${TALOM_SOURCE_ASSETS}/content/cards.json)
set(TALOM_SPRITES_LIST ${TALOM_BUILD_ASSETS}/art/sprites.json)
add_custom_command(
  OUTPUT ${TALOM_SPRITES_LIST} ${TALOM_BUILD_ASSETS}/contact-sheet.svg
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TALOM_BUILD_ASSETS}/art
  COMMAND ${TALOM_NODE} ${TALOM_ART_DIR}/generate.mjs --cards ${TALOM_CARDS_JSON}
          --content ${TALOM_SOURCE_ASSETS}/content --out ${TALOM_BUILD_ASSETS}
  DEPENDS ${TALOM_ART_SOURCES} ${TALOM_CONTENT_FILES}
          ${CMAKE_SOURCE_DIR}/package.json
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Generating card faces and interface art"
  VERBATIM)

set(TALOM_ASSET_MANIFEST ${TALOM_BUILD_ASSETS}/manifest.json)
add_custom_command(
  OUTPUT ${TALOM_ASSET_MANIFEST}
  COMMAND ${TALOM_NODE} ${TALOM_ART_DIR}/manifest.mjs ${TALOM_BUILD_ASSETS}
  DEPENDS ${TALOM_SPRITES_LIST} ${TALOM_SOUNDS_LIST} ${TALOM_ART_DIR}/manifest.mjs
  COMMENT "Writing the asset manifest"
  VERBATIM)

set(TALOM_ASSET_OUTPUTS ${TALOM_ASSET_MANIFEST})

# --- the contact sheet: every sprite drawn by SDL_image, as the game draws it ----------
pkg_check_modules(TALOM_SHEET_SDL IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
if(TALOM_SHEET_SDL_FOUND)
  add_executable(talom-contact-sheet ${CMAKE_CURRENT_SOURCE_DIR}/contact/main.cpp)
  target_link_libraries(talom-contact-sheet PRIVATE nlohmann_json::nlohmann_json PkgConfig::TALOM_SHEET_SDL)
  set(TALOM_CONTACT_SHEET ${TALOM_BUILD_ASSETS}/contact-sheet.png)
  add_custom_command(
    OUTPUT ${TALOM_CONTACT_SHEET}
    COMMAND talom-contact-sheet ${TALOM_BUILD_ASSETS} ${TALOM_CONTACT_SHEET}
    DEPENDS talom-contact-sheet ${TALOM_ASSET_MANIFEST}
    COMMENT "Drawing the contact sheet"
    VERBATIM)
  list(APPEND TALOM_ASSET_OUTPUTS ${TALOM_CONTACT_SHEET})
endif()

add_custom_target(talom_assets ALL DEPENDS ${TALOM_ASSET_OUTPUTS})
