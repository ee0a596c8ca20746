// RunFile: the rows from a SteppedSimulation driven by RunUpdates at the run's own rate; reading
// checks the bytes first (size, NUL, UTF-8), then the first line's spring and run value, the
// header of its version, and every row's shape, clock and keys, without taking anything from the
// rows but their steps.

#include "RunFile.h"

#include "PlainLine.h"
#include "RunLink.h"
#include "RunUpdates.h"
#include "ShipGap.h"
#include "SteppedSimulation.h"
#include "ofKit.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// Where the groups of a row begin, as appendRow writes them: frame, time and step are fields 0 to
// 2, the three key flags 3 to 5, and everything from 6 on is a %g number.
constexpr std::size_t firstKeyField = 3;
constexpr std::size_t firstFloatField = 6;

// One row of 26 fields: 6 whole numbers and flags, 10 for the two ships, 2 gaps, 4 for the exact
// motion and 4 for the four-stage ship. The order must stay that of RunFile::header, because read
// finds fields by position and fieldName names them from the header.
void appendRow(std::string& text, std::uint64_t frame, std::uint32_t time, std::uint32_t step, const KeyState& keys,
               const SteppedSimulation& simulation) {
    const SpaceShip& euler = *simulation.app().eulerShip;
    const SpaceShip& rk4 = *simulation.app().rk4Ship;
    const ExactShip& exact = simulation.experiment().exact();
    const BodyState& fourStage = simulation.experiment().fourStageRk4().state;
    // Nine significant digits give every float back to its bits, 17 every double, printed as
    // "%.9g" and "%.17g" print the exact decimal rounded once.
    text += std::to_string(frame) + ',' + std::to_string(time) + ',' + std::to_string(step) + ',' +
            (keys.left ? '1' : '0') + ',' + (keys.right ? '1' : '0') + ',' + (keys.up ? '1' : '0');
    for (const float single :
         {euler.state.position.x, euler.state.position.y, euler.state.velocity.x, euler.state.velocity.y, euler.heading,
          rk4.state.position.x, rk4.state.position.y, rk4.state.velocity.x, rk4.state.velocity.y, rk4.heading})
        text += ',' + ofToGeneralString(single, 9);
    for (const double gap :
         {shipGap(euler.state.position, rk4.state.position), shipGap(euler.state.velocity, rk4.state.velocity)})
        text += ',' + ofToGeneralString(gap, 17);
    for (const double value : {exact.x, exact.y, exact.vx, exact.vy}) text += ',' + ofToGeneralString(value, 17);
    for (const float single : {fourStage.position.x, fourStage.position.y, fourStage.velocity.x, fourStage.velocity.y})
        text += ',' + ofToGeneralString(single, 9);
    text += '\n';
}

// The name of field `index`, from the header.
std::string fieldName(std::size_t index) {
    std::string_view names = RunFile::header;
    // Each turn drops one name and its comma, so index 3 drops three and leaves the fourth in
    // front. `index` must be that of a name in the header: past the last comma, npos + 1 wraps to
    // 0 and nothing more is dropped.
    for (; index > 0; --index) names.remove_prefix(names.find(',') + 1);
    return std::string(names.substr(0, names.find(',')));
}

// The byte offset of the first sequence that is not UTF-8 (overlong forms, surrogates and code
// points past U+10FFFF included), or text.size().
std::size_t firstNonUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t extra;
        // The range allowed for the second byte. Some leads narrow it below: after E0 or F0 a
        // smaller byte would be an overlong form, after ED a larger one a surrogate, and after F4
        // a larger one a code point past U+10FFFF.
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (lead < 0x80) {
            ++at;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // A continuation byte with no lead, C0 or C1 (which could only begin overlong forms),
            // or F5 and above.
            return at;
        }
        // at + extra is the index of the sequence's last byte. A three-byte lead at 3 in a text of
        // 5 bytes would need byte 5, so the sequence is cut off and 3 is returned.
        if (at + extra >= text.size()) return at;
        for (std::size_t i = 1; i <= extra; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            // Only the first continuation byte has the narrowed range; the later ones may be
            // anything from 80 to BF.
            if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return at;
        }
        at += extra + 1;
    }
    return at;
}

// A whole number of at most nine digits.
bool readCount(std::string_view field, std::uint64_t& value) {
    // Nine digits keep the value below 10^9, so neither this loop nor the sum of two such values
    // can overflow 64 bits. On failure `value` is left as it was.
    if (field.empty() || field.size() > 9 || field.find_first_not_of("0123456789") != field.npos) return false;
    value = 0;
    for (const char digit : field) value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    return true;
}

// What printf's %g writes: a sign, then "inf", "nan", or digits with a fraction and an exponent
// that may be left out. Checked by hand rather than by strtod, which takes more (hexadecimal,
// "infinity", leading spaces) and brings the page's program a long double arithmetic of its own.
bool isNumber(std::string_view field) {
    // Longer than any number appendRow writes: 17 digits with sign, point and a three-digit
    // exponent take 24 characters.
    if (field.size() > 40) return false;
    if (!field.empty() && field.front() == '-') field.remove_prefix(1);
    if (field == "inf" || field == "nan") return true;
    // Takes the digits off the front of `field` and tells whether there were any. The min covers a
    // field that is digits to its end, where the search gives npos.
    const auto digits = [&field] {
        const std::size_t count = std::min(field.find_first_not_of("0123456789"), field.size());
        field.remove_prefix(count);
        return count > 0;
    };
    if (!digits()) return false;
    if (!field.empty() && field.front() == '.') {
        field.remove_prefix(1);
        if (!digits()) return false;
    }
    if (!field.empty() && field.front() == 'e') {
        field.remove_prefix(1);
        if (field.empty() || (field.front() != '+' && field.front() != '-')) return false;
        field.remove_prefix(1);
        if (!digits()) return false;
    }
    // Whatever is left over makes it no number. "-1.5e-07" loses "-", "1", ".", "5", "e", "-" and
    // "07" in turn and ends empty, while "1.5x" still holds "x".
    return field.empty();
}

// Splits `text` into lines at LF, each without a CR before it.
std::vector<std::string_view> lines(std::string_view text) {
    // The lines are views into `text`, which must outlive them. A final LF adds no empty line, so
    // "a\nb\n" gives two, but an empty line in between is kept and later fails as a row.
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        result.push_back(line);
        // Needed for a last line without LF: npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        if (end == text.npos) break;
        text.remove_prefix(end + 1);
    }
    return result;
}

std::string notRunFile(const char* what) { return std::string("The file is not a run file: ") + what; }

bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Takes "NAME=" and the text up to the next space (or the end) off the front of `settings`.
bool takeSetting(std::string_view& settings, std::string_view name, std::string_view& value) {
    // Nothing is taken on failure. The start is compared first, so `settings` is at least as long
    // as `name` and the substr cannot throw.
    if (!startsWith(settings, name) || settings.substr(name.size(), 1) != "=") return false;
    settings.remove_prefix(name.size() + 1);
    const std::size_t space = std::min(settings.find(' '), settings.size());
    value = settings.substr(0, space);
    // The space goes with the setting, so the next name is in front: "fps=60 k=5" gives "60" and
    // leaves "k=5". At the end of the text there is no space to take, hence the min.
    settings.remove_prefix(std::min(space + 1, settings.size()));
    return true;
}

// The run and the spring from the first line: "fps=N k=K b=B run=VALUE" after "v2", or
// "fps=N run=VALUE" after "v1"; `fields` the rows' number of fields in that version.
RunFile::Read readFirstLine(std::string_view first, std::size_t& fields) {
    const bool v1 = startsWith(first, RunFile::firstLineStartV1);
    const char* shape = v1 ? "its first line is not \"# shipdrift run v1 fps=N run=VALUE\"."
                           : "its first line is not \"# shipdrift run v2 fps=N k=K b=B run=VALUE\".";
    if (!v1 && !startsWith(first, RunFile::firstLineStart)) {
        // A different version number gets its own message, so that it is not reported as a
        // malformed line.
        if (startsWith(first, "# shipdrift run v"))
            return {{}, {}, "The file is a run file of another version than v1 and v2, which this program reads."};
        return {{}, {}, notRunFile(shape)};
    }
    fields = v1 ? RunFile::v1FieldCount : RunFile::fieldCount;
    // The v2 start's length is cut off for v1 as well, so the two starts must be equally long.
    std::string_view settings = first.substr(RunFile::firstLineStart.size());
    std::string_view fpsText, stiffnessText, dampingText, value;
    std::uint64_t fps = 0;
    // The settings are taken from the front one after the other, so their order is fixed, and
    // anything left after the run value is refused.
    if (!takeSetting(settings, "fps", fpsText) || !readCount(fpsText, fps) ||
        (!v1 && (!takeSetting(settings, "k", stiffnessText) || !takeSetting(settings, "b", dampingText))) ||
        !takeSetting(settings, "run", value) || !settings.empty())
        return {{}, {}, notRunFile(shape)};
    // A v1 line names no spring, so its run keeps the default settings.
    SpringSettings spring;
    if (!v1) {
        const SettingReading stiffness = readStiffness("k", stiffnessText);
        const SettingReading damping = readDamping("b", dampingText);
        if (!stiffness.problem.empty() || !damping.problem.empty())
            return {{},
                    {},
                    notRunFile(
                        "its first line's k is not a stiffness from 1 to 1000, or its b not a damping from 0 to 10.")};
        spring = {stiffness.value, damping.value};
    }
    RunLink::Decoded decoded = RunLink::decode(value);
    if (!decoded.error.empty()) return {{}, {}, decoded.error};
    // The rate stands in the line twice, in plain text and inside the run value; the two must
    // agree, since the rows are checked against the decoded one.
    if (fps != static_cast<std::uint64_t>(decoded.run.rate))
        return {{},
                {},
                plainLine("The file's first line gives fps=%lld, but its run value's rate is %lld.", fps,
                          decoded.run.rate)};
    return {std::move(decoded.run), spring, ""};
}

// Row `frame` of the file, of `fieldCount` fields, on line `number`: its shape, its clock after
// `previousTime`, its keys.
std::string rowError(std::string_view row, std::size_t fieldCount, std::uint64_t number, std::uint64_t frame,
                     std::uint64_t previousTime, const RecordedRun& run, std::uint64_t& time, std::uint64_t& step) {
    std::array<std::string_view, RunFile::fieldCount> fields;
    std::size_t count = 0;
    for (std::size_t start = 0;; ++count) {
        const std::size_t comma = row.find(',', start);
        // Fields beyond the expected number are counted but not stored, which keeps the array in
        // bounds and lets the message give the true count. For the last field npos - start is
        // still past the end, and substr stops there.
        if (count < fieldCount) fields[count] = row.substr(start, comma - start);
        if (comma == row.npos) break;
        start = comma + 1;
    }
    // The break skips the loop's own increment, so the last field is added here: "a,b,c" leaves
    // the loop with 2 and has 3 fields.
    if (++count != fieldCount)
        return plainLine("Line %lld of the file has %lld fields, not %lld.", number, count, fieldCount);
    std::uint64_t given = 0;
    // Frames must count up from 0 without a gap, so a missing, repeated or swapped row is found at
    // its own line.
    if (!readCount(fields[0], given) || given != frame)
        return plainLine("Line %lld of the file is not the row of frame %lld.", number, frame);
    if (!readCount(fields[1], time) || !readCount(fields[2], step) || time != previousTime + step ||
        (frame == 0 && time != 0))
        return plainLine("Line %lld of the file: its time_ms is not the previous row's plus its step_ms.", number);
    if (time > run.length)
        return plainLine("Line %lld of the file is past its run's end at %lld ms.", number, run.length);
    // Frame 0 is left out because frame - 1 would wrap. At 60 frames per second frame 2 must have
    // step 33 - 16 = 17.
    if (run.rate != RecordedRun::displayRate && frame > 0) {
        const std::uint64_t expected =
            RecordedRun::fixedReading(run.rate, frame) - RecordedRun::fixedReading(run.rate, frame - 1);
        if (step != expected)
            return plainLine(
                "Line %lld of the file: its step_ms, %lld, is not the %lld of frame %lld at %lld frames per second.",
                number, step, expected, frame, run.rate);
    }
    // These messages are joined by hand because plainLine puts in numbers only, and the field's
    // name is text.
    for (std::size_t field = firstKeyField; field < firstFloatField; ++field)
        if (fields[field] != "0" && fields[field] != "1")
            return "Line " + std::to_string(number) + " of the file: its " + fieldName(field) + " is not 0 or 1.";
    for (std::size_t field = firstFloatField; field < fieldCount; ++field)
        if (!isNumber(fields[field]))
            return "Line " + std::to_string(number) + " of the file: its " + fieldName(field) + " is not a number.";
    return "";
}

}  // namespace

std::string RunFile::write(const RecordedRun& run, const SpringSettings& spring) {
    std::string text = std::string(firstLineStart) + "fps=" + std::to_string(run.rate) +
                       " k=" + ofToGeneralString(spring.stiffness, 9) + " b=" + ofToGeneralString(spring.damping, 9) +
                       " run=" + RunLink::encode(run) + "\n" + std::string(header) + "\n";
    SteppedSimulation simulation(spring);
    // Frame 0 is the state before any update, with no keys held and a step of zero; read requires
    // its time to be 0.
    appendRow(text, 0, 0, 0, KeyState{}, simulation);
    std::uint64_t frame = 0;
    std::uint32_t previous = 0;
    for (RunUpdates updates(run, run.rate); updates.next();) {
        // Advance first, then write: a row holds the keys of its update and the state that update
        // led to. The step is the difference of two readings, so the times in the file add up
        // exactly as rowError demands.
        simulation.advance(updates.reading(), updates.keys());
        appendRow(text, ++frame, updates.reading(), updates.reading() - previous, updates.keys(), simulation);
        previous = updates.reading();
    }
    return text;
}

std::string RunFile::sizeError(std::uint64_t bytes) {
    if (bytes <= largest) return "";
    return plainLine("The file is too large for a run file: %lld bytes, at most %lld.", bytes, largest);
}

// Every failure returns an empty run and default spring with the message; an empty error means
// success. The cheap checks on the whole text come before any parsing.
RunFile::Read RunFile::read(std::string_view text) {
    if (std::string error = sizeError(text.size()); !error.empty()) return {{}, {}, error};
    if (text.empty()) return {{}, {}, "The file is empty: it is not a run file."};
    // NUL is valid UTF-8, so the next check would let it pass.
    if (const std::size_t nul = text.find('\0'); nul != text.npos)
        return {{}, {}, plainLine("The file holds a NUL byte (at byte %lld): it is not a run file.", nul)};
    if (const std::size_t bad = firstNonUtf8(text); bad != text.size())
        return {{}, {}, plainLine("The file is not UTF-8 text (at byte %lld): it is not a run file.", bad)};

    const std::vector<std::string_view> all = lines(text);
    std::size_t fieldCount = 0;
    // `all` has at least one line here, because an empty text was turned away above.
    Read read = readFirstLine(all.front(), fieldCount);
    if (!read.error.empty()) return read;
    RecordedRun& run = read.run;
    // The v1 header is the present one cut before the exact ship's columns, so new columns must be
    // added after exact_x for v1 files to stay readable.
    const std::string_view versionHeader =
        fieldCount == v1FieldCount ? header.substr(0, header.find(",exact_x")) : header;
    if (all.size() < 2 || all[1] != versionHeader)
        return {{}, {}, notRunFile("its second line is not the run file's header.")};
    if (all.size() < 3) return {{}, {}, "The file has no rows."};
    // Less the two heading lines and row 0, which is no update. The check before it ensures three
    // lines, without which the unsigned subtraction would wrap.
    if (all.size() - 3 > RecordedRun::mostSteps) return {{}, {}, "The file has more rows than the longest run."};

    std::uint64_t time = 0;
    for (std::size_t index = 2; index < all.size(); ++index) {
        const std::uint64_t frame = index - 2;
        std::uint64_t step = 0;
        // Copied, because rowError writes this row's clock into `time`.
        const std::uint64_t previousTime = time;
        if (std::string error = rowError(all[index], fieldCount, index + 1, frame, previousTime, run, time, step);
            !error.empty())
            return {{}, {}, error};
        // At a fixed rate the steps follow from the rate and are not kept. The cast loses nothing:
        // rowError has made sure that step <= time <= run.length, which is 32 bits wide.
        if (run.rate == RecordedRun::displayRate && frame > 0) run.steps.push_back(static_cast<std::uint32_t>(step));
    }
    // rowError refuses rows past the end; this refuses a file that stops short. At 60 frames per
    // second a run of 1000 ms without its last row ends at 983.
    if (time != run.length)
        return {{}, {}, plainLine("The file's rows end at %lld ms, but its run is %lld ms long.", time, run.length)};
    return read;
}
