// RunLink: varints of the rate, the length, the number of events and each event's zigzagged time
// since the previous one with its key and direction, then a Fletcher-16 check, in base64url
// without padding. Decoding reads the characters, the whole structure (so that a value cut short
// is named so), then the check, then the meaning.

#include "RunLink.h"

#include "PlainLine.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Turns a recorded run into a short text value and back. encode() packs the numbers into one byte
// buffer, appends two check bytes and spells the result in the alphabet below. decode() goes the
// other way in stages, each of which returns at its first error: characters to bytes, bytes to raw
// numbers through VarintReader, then the check, and last meaningError(). The raw events become
// KeyEvents only after that. The alphabet serves both directions, since a character's position in
// it is its six-bit value.
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// A varint of more bytes than this is garbled: 35 bits hold every value a run can carry.
constexpr int longestVarint = 5;

using Bytes = std::vector<std::uint8_t>;

// Low seven bits go first, and the top bit marks that more bytes follow: 300 becomes 0xAC 0x02.
// Zero still takes one byte.
void putVarint(Bytes& bytes, std::uint64_t value) {
    for (; value >= 0x80; value >>= 7) bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

// The second sum adds up the running first sum, so the order of the bytes counts as well as their
// total: 1, 2 gives {4, 3} but 2, 1 gives {5, 3}. decode() compares the pair in this same order.
std::array<std::uint8_t, 2> check(const std::uint8_t* bytes, std::size_t count) {
    unsigned sum = 0;
    unsigned sumOfSums = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum = (sum + bytes[i]) % 255;
        sumOfSums = (sumOfSums + sum) % 255;
    }
    return {static_cast<std::uint8_t>(sumOfSums), static_cast<std::uint8_t>(sum)};
}

std::string base64url(const Bytes& bytes) {
    std::string text;
    unsigned bits = 0;
    int held = 0;
    for (const std::uint8_t byte : bytes) {
        bits = (bits << 8) | byte;
        // Bits already written stay in the upper part of `bits`; the mask drops them here, and
        // unsigned shifts let them fall off the top.
        for (held += 8; held >= 6; held -= 6) text += alphabet[(bits >> (held - 6)) & 63];
    }
    // Two or four bits can be left over; they are padded with zeros on the right, which decode()
    // insists on.
    if (held > 0) text += alphabet[(bits << (6 - held)) & 63];
    return text;
}

const char* keyName(RunKey key) {
    switch (key) {
        case RunKey::left: return "left";
        case RunKey::right: return "right";
        case RunKey::up: break;
    }
    return "up";
}

// Reads varints from the decoded bytes; once they run out or one is garbled, it says so.
class VarintReader {
public:
    // Keeps a reference, so the bytes must outlive the reader.
    explicit VarintReader(const Bytes& bytes) : bytes(bytes) {}

    // An error sticks: from then on each call returns 0 and reads nothing, so a caller may make
    // several reads and test `error` once.
    std::uint64_t next() {
        std::uint64_t value = 0;
        for (int count = 0; error.empty(); ++count) {
            if (at == bytes.size()) {
                error = "The run value is truncated.";
            } else if (count == longestVarint) {
                error = "The run value is garbled.";
            } else {
                const std::uint8_t byte = bytes[at++];
                value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * count);
                if (byte < 0x80) return value;
            }
        }
        return 0;
    }

    const Bytes& bytes;
    // After the last event has been read, this is the index of the first check byte.
    std::size_t at = 0;
    std::string error;
};

// Values as read, not yet judged: `time` is signed because deltas may run backwards, and `key` can
// be 3, which names no key.
struct RawEvent {
    long long time;
    unsigned key;
    bool pressed;
};

// The meaning of a well-formed value: a known rate, times within the run in time order, known
// keys, each press followed by a release of that key before it is pressed again.
std::string meaningError(std::uint64_t rate, std::uint64_t length, const std::vector<RawEvent>& events) {
    // The bound comes before the narrowing to int, which could otherwise turn a huge value such as
    // 4294967326 (2^32 + 30) into a known rate.
    if (rate > 1000 || !RecordedRun::knownRate(static_cast<int>(rate)))
        return plainLine("The run value's frame rate, %lld, is not the display's (0) or 15, 30, 60 or 144.", rate);
    if (length > RecordedRun::longestLength)
        return plainLine("The run value's length, %lld ms, is past the longest run (%lld ms, an hour).", length,
                         RecordedRun::longestLength);
    // Starting from 0 makes a negative first time count as out of order, so no negative time
    // reaches the unsigned cast below.
    long long previous = 0;
    KeyState held;
    for (const RawEvent& event : events) {
        if (event.time < previous)
            return plainLine("The run value's key events are out of time order: one at %lld ms follows one at %lld ms.",
                             event.time, previous);
        previous = event.time;
        const auto time = static_cast<unsigned long long>(event.time);
        // The length has already passed its own limit, so such a time would fail the next test
        // too; testing here first gives the more telling message.
        if (time > RecordedRun::longestLength)
            return plainLine("The run value has a key event at %lld ms, past the longest run (%lld ms, an hour).", time,
                             RecordedRun::longestLength);
        if (time > length)
            return plainLine("The run value has a key event at %lld ms, after the run's end at %lld ms.", time, length);
        if (event.key > 2) return plainLine("The run value has an unknown key (%lld) at %lld ms.", event.key, time);
        const auto key = static_cast<RunKey>(event.key);
        // A press needs the key up and a release needs it down, so equality means the event
        // changes nothing.
        if (keyHeld(held, key) == event.pressed) {
            const std::string what = std::string("The run value ") + (event.pressed ? "presses " : "releases ") +
                                     keyName(key) + " at %lld ms, which " +
                                     (event.pressed ? "was already pressed." : "was not pressed.");
            return plainLine(what.c_str(), time);
        }
        setKey(held, key, event.pressed);
    }
    return "";
}

}  // namespace

std::string RunLink::encode(const RecordedRun& run) {
    Bytes bytes;
    putVarint(bytes, static_cast<std::uint64_t>(run.rate));
    putVarint(bytes, run.length);
    putVarint(bytes, run.events.size());
    std::int64_t previous = 0;
    for (const KeyEvent& event : run.events) {
        const std::int64_t delta = static_cast<std::int64_t>(event.time) - previous;
        // Zigzag keeps small steps of either sign small: 3 becomes 6 and -3 becomes 5. Negative
        // deltas come only from events out of time order, which are written as they stand.
        const std::uint64_t zigzag =
            delta >= 0 ? 2 * static_cast<std::uint64_t>(delta) : 2 * static_cast<std::uint64_t>(-delta) - 1;
        // The lowest bit is the direction, the next two the key, and the rest the zigzagged delta.
        // A press of key value 1 at 500 ms after the previous event is 1000 * 8 + 2 + 1 = 8003.
        putVarint(bytes, zigzag * 8 + static_cast<std::uint64_t>(event.key) * 2 + (event.pressed ? 1 : 0));
        previous = event.time;
    }
    // The sum is taken before its own two bytes are appended, and the version in front of the dot
    // is not part of it.
    const auto sum = check(bytes.data(), bytes.size());
    bytes.insert(bytes.end(), sum.begin(), sum.end());
    return std::string(version) + "." + base64url(bytes);
}

RunLink::Decoded RunLink::decode(std::string_view value) {
    if (value.empty()) return {{}, "The run value is empty."};
    const std::size_t dot = value.find('.');
    const std::string_view given = value.substr(0, dot);
    // At most three digits, so the version repeated in the message below stays short and plain.
    const bool digits = !given.empty() && given.size() <= 3 && given.find_first_not_of("0123456789") == given.npos;
    if (dot == value.npos || !digits)
        return {{}, "The run value is garbled: it does not start with its version, as in \"1.\"."};
    if (given != version)
        return {{}, "The run value is version " + std::string(given) + "; this program reads version 1."};

    const std::string_view text = value.substr(dot + 1);
    Bytes bytes;
    unsigned bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t digit = alphabet.find(text[i]);
        // The position reported counts from 1 over the whole value, version and dot included: the
        // first character after "1." is character 3.
        if (digit == alphabet.npos)
            return {
                {},
                plainLine("The run value is garbled: character %lld is not a letter, a digit, - or _.", dot + 2 + i)};
        bits = (bits << 6) | static_cast<unsigned>(digit);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> held));
            // Only the bits not yet used are kept, so that after the last character `bits` holds
            // just the padding tested below.
            bits &= (1u << held) - 1;
        }
    }
    VarintReader reader(bytes);
    const std::uint64_t rate = reader.next();
    const std::uint64_t length = reader.next();
    const std::uint64_t count = reader.next();
    if (!reader.error.empty()) return {{}, reader.error};
    // Tested before the loop, so a huge count cannot make the list of events grow past the limit.
    if (count > RecordedRun::mostEvents)
        return {{},
                plainLine("The run value has %lld key events, more than the %lld a run keeps.", count,
                          RecordedRun::mostEvents)};
    std::vector<RawEvent> events;
    long long time = 0;
    for (std::uint64_t i = 0; i < count && reader.error.empty(); ++i) {
        const std::uint64_t code = reader.next();
        const std::uint64_t zigzag = code >> 3;
        // Undoes the zigzag: 5 gives -2 - 1 = -3 and 6 gives 3. A code has at most 35 bits and the
        // count is bounded, so the running time stays far inside a long long.
        time += (zigzag & 1) ? -static_cast<long long>(zigzag >> 1) - 1 : static_cast<long long>(zigzag >> 1);
        events.push_back({time, static_cast<unsigned>((code >> 1) & 3), (code & 1) != 0});
    }
    if (!reader.error.empty()) return {{}, reader.error};
    // Bytes missing say the value was cut short. The last character holds 2 or 4 bits beyond the
    // last whole byte, all zero; 6 bits there are a character too many.
    if (bytes.size() < reader.at + 2) return {{}, "The run value is truncated."};
    if (bytes.size() > reader.at + 2 || held == 6 || bits != 0) return {{}, "The run value is garbled."};
    // Covers the bytes the reader consumed, the same span that encode() summed.
    const auto sum = check(bytes.data(), reader.at);
    if (bytes[reader.at] != sum[0] || bytes[reader.at + 1] != sum[1])
        return {{}, "The run value is garbled: its check does not match."};

    if (std::string error = meaningError(rate, length, events); !error.empty()) return {{}, error};
    Decoded decoded;
    // meaningError() has bounded the rate, the length and the event times, so these narrowing
    // casts lose nothing.
    decoded.run.rate = static_cast<int>(rate);
    decoded.run.length = static_cast<std::uint32_t>(length);
    for (const RawEvent& event : events)
        decoded.run.events.push_back(
            {static_cast<std::uint32_t>(event.time), static_cast<RunKey>(event.key), event.pressed});
    return decoded;
}
