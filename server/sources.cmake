# talom_server_core: stores, request parsing, ranking and the HTTP service.
# talom-leaderboard: the thin executable around it.
# The service's HTTP side runs on Boost.Asio and Boost.Beast (header-only).
find_package(Boost 1.74 REQUIRED)
pkg_check_modules(TALOM_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(TALOM_PQXX REQUIRED IMPORTED_TARGET libpqxx)
pkg_check_modules(TALOM_CRYPTO REQUIRED IMPORTED_TARGET libcrypto)

add_library(talom_server_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/core/RequestParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/PlayerKey.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/Store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/GroupCommit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/SqliteStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/PostgresStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/RankIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/Leaderboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/RateLimiter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/ServiceOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/AccessLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/HttpService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/Daily.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/DailyStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/ChildProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/Verdict.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/VerifyPool.cpp
)
target_include_directories(talom_server_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(talom_server_core PUBLIC
  Boost::headers PkgConfig::TALOM_SQLITE PkgConfig::TALOM_PQXX PkgConfig::TALOM_CRYPTO
  nlohmann_json::nlohmann_json Threads::Threads)

add_executable(talom-leaderboard ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(talom-leaderboard PRIVATE talom_server_core)
