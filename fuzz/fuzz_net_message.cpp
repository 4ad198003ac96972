// Any bytes as a message from a player's program, and as one from a host. A player's message
// that is read must be one the game can write: written again and read back, it is the same
// message. Neither reader may crash, hang or read out of bounds, whatever it is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kurpalotti::net;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)DecodeServer(bytes);
    const auto decoded = DecodeClient(bytes);
    const auto* message = std::get_if<ClientMessage>(&decoded);
    if (!message) return 0;
    const QByteArray again = std::visit([](const auto& m) { return Encode(m); }, *message);
    const auto reread = DecodeClient(std::string_view(again.constData(), again.size()));
    const auto* back = std::get_if<ClientMessage>(&reread);
    if (!back || *back != *message) std::abort();
    return 0;
}
