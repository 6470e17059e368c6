// libFuzzer target for the reply reader: any text a service (or the web client's own error
// objects) could give must be sorted without a crash, and every value the screens read from
// it (the rows' and the card's fields, the days of the upload check) must come out as text.
#include "game/online/ReplyReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace talom::game;

namespace {

const char* const FIELDS[] = {"id",       "rank",       "user_id", "user_name",      "device_model",
                              "map_name", "level_name", "days",    "zombies_killed", "last_modified",
                              "_error_"};

// Reads a record the way a row and the detail card do.
void ReadRecord(const talom::engine::Json& record) {
    std::size_t total = 0;
    for (const char* key : FIELDS)
        total += ReplyReader::Field(record, key).size();
    if (total > (64u << 20)) std::abort(); // a field longer than the reply itself
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Reply reply = ReplyReader::Read(text);
    switch (reply.kind) {
    case Reply::Kind::Object:
        if (!reply.document.is_object() || reply.document.empty()) std::abort();
        for (const auto& item : reply.document.items())
            ReadRecord(item.value());
        (void)ReplyReader::UserDays(reply.document);
        break;
    case Reply::Kind::Error:
        if (reply.document.size() != 1 || !reply.document.contains("_error_")) std::abort();
        (void)ReplyReader::Field(reply.document, "_error_");
        break;
    case Reply::Kind::Empty:
    case Reply::Kind::NotObject:
    case Reply::Kind::Unparsable:
        if (!reply.document.is_null()) std::abort();
        break;
    }
    return 0;
}
