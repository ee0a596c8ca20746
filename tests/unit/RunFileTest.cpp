#include "RecordedRun.h"
#include "RunFile.h"
#include "RunLink.h"
#include "SpringSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

// A run's file: its first lines and first rows exactly, read back as the run, and each way a
// file can be wrong, with the one line that names it.
namespace {

// At 30 frames per second the steps run 33, 33, 34 ms, so frames 3, 15 and 30 land exactly on 100,
// 500 and 1000 ms, where the keys change and the run ends. Two events share 500 ms, so one frame
// has to take both. The expected rows and messages below depend on these numbers.
RecordedRun smallRun() {
    RecordedRun run;
    run.rate = 30;
    run.length = 1000;
    run.events = {{100, RunKey::up, true}, {500, RunKey::left, true}, {500, RunKey::up, false}};
    return run;
}

// std::getline drops the "\n" and yields no empty line after a closing one, so text with or
// without a final line end gives the same vector. A "\r" would stay on the line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) result.push_back(line);
    return result;
}

// The line end follows the last line too, so the result closes with one.
std::string joined(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// Both values differ from the program's 10 and 1, so a reader or writer that ignored the given
// spring would fail. They are exact in float, which lets the tests compare them with ==.
const SpringSettings stiffSpring{40.0f, 0.5f};

// The fields of a row.
std::vector<std::string> fieldsOf(const std::string& row) {
    // An empty field between two commas is kept, but an empty one after the last comma is lost,
    // because std::getline finds nothing left to read.
    std::vector<std::string> fields;
    std::istringstream stream(row);
    for (std::string value; std::getline(stream, value, ',');) fields.push_back(value);
    return fields;
}

TEST(RunFileTest, AFileOpensWithItsRunAndHeaderAndTheStateAfterSetup) {
    const std::vector<std::string> file = lines(RunFile::write(smallRun(), SpringSettings{}));
    // Two opening lines, the row of frame 0 and one row for each of the 30 frames: 33 lines.
    ASSERT_EQ(file.size(), 2u + 1 + 30);
    EXPECT_EQ(file[0], "# shipdrift run v2 fps=30 k=10 b=1 run=" + RunLink::encode(smallRun()));
    EXPECT_EQ(file[1],
              "frame,time_ms,step_ms,left,right,up,euler_x,euler_y,euler_vx,euler_vy,euler_heading,rk4_x,rk4_y,rk4_vx,"
              "rk4_vy,rk4_heading,position_gap,velocity_gap,exact_x,exact_y,exact_vx,exact_vy,rk4x4_x,rk4x4_y,"
              "rk4x4_vx,rk4x4_vy");
    // Frame 0 is the state before any step: time and step are 0 and both ships stand at (1, 1) at
    // rest. 1.57079637 is the float nearest to pi/2 in nine significant digits.
    EXPECT_EQ(file[2], "0,0,0,0,0,0,1,1,0,0,1.57079637,1,1,0,0,1.57079637,0,0,1,1,0,0,1,1,0,0");
    EXPECT_EQ(lines(RunFile::write(smallRun(), stiffSpring))[0],
              "# shipdrift run v2 fps=30 k=40 b=0.5 run=" + RunLink::encode(smallRun()));
    // The first update that sees up, and the one that turns left as up is let go.
    EXPECT_EQ(file[5].substr(0, 17), "3,100,34,0,0,1,0.");
    // The step is 34 because frame 14 lies at 466 ms. Left is 1 and up already 0 in the same row,
    // so both events at 500 ms have been applied by this frame; the last character is the start of
    // euler_x.
    EXPECT_EQ(file[17].substr(0, 17), "15,500,34,1,0,0,0");
    EXPECT_EQ(file.back().substr(0, 17), "30,1000,34,1,0,0,");
}

// Before the first key (up at 100 ms, frame 3) the exact columns are the closed form of the spring
// from (1, 1) at rest, x(t) = e^(-bt/2) (cos wt + b/(2w) sin wt), at the clock's float reading; the
// four-stage RK4's lie within 1e-5 of them (the program's two ships are 3e-4 and more off), on
// the file's spring.
TEST(RunFileTest, TheExperimentsColumnsAreTheExactMotionAndTheFourStageRk4) {
    const std::vector<std::string> file = lines(RunFile::write(smallRun(), stiffSpring));
    // The closed form needs k > b*b/4, or the root has no real value. Here it is 40 - 0.0625 =
    // 39.9375, so w is about 6.32.
    const double k = stiffSpring.stiffness, b = stiffSpring.damping, w = std::sqrt(k - b * b / 4.0);
    for (std::size_t row = 3; row <= 4; ++row) {
        SCOPED_TRACE(row);
        const std::vector<std::string> fields = fieldsOf(file[row]);
        ASSERT_EQ(fields.size(), 26u);
        // The cast to float matters: near 0.033 a float can be off by almost 2e-9 s, which moves x
        // by far more than the 1e-12 allowed below.
        const double t = static_cast<float>(std::stod(fields[1]) / 1000.0);
        const double x = std::exp(-b * t / 2.0) * (std::cos(w * t) + b / (2.0 * w) * std::sin(w * t));
        // Fields 18 and 19 are exact_x and exact_y. One x serves both, as the two axes start alike
        // and feel the same spring.
        for (const std::size_t exact : {18, 19}) EXPECT_NEAR(std::stod(fields[exact]), x, 1e-12 * std::fabs(x));
        // Fields 22 and 23 are rk4x4_x and rk4x4_y.
        for (const std::size_t fourStage : {22, 23}) EXPECT_NEAR(std::stod(fields[fourStage]), x, 1e-5);
    }
}

// A file reads back as its run and its spring; a version 1 file (before the spring and the
// experiment's columns) as its run on the program's own spring.
TEST(RunFileTest, AFileReadsBackAsItsRunWithUnixOrWindowsLineEnds) {
    const std::string file = RunFile::write(smallRun(), stiffSpring);
    // The text as written, with "\r\n" line ends, and without its last byte.
    for (const std::string& text : {file, joined(lines(file), "\r\n"), file.substr(0, file.size() - 1)}) {
        const RunFile::Read read = RunFile::read(text);
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.run, smallRun());
        EXPECT_EQ(read.spring.stiffness, 40.0f);
        EXPECT_EQ(read.spring.damping, 0.5f);
    }
}

// The first 18 fields of each line, and the first line of version 1.
std::string versionOne(const std::string& file) {
    std::vector<std::string> rows = lines(file);
    // The run value is always smallRun's, so the file passed in must be one of that run.
    rows[0] = "# shipdrift run v1 fps=30 run=" + RunLink::encode(smallRun());
    // Starts at the header, which is cut to the same fields as the rows below it.
    for (std::size_t row = 1; row < rows.size(); ++row) {
        std::vector<std::string> fields = fieldsOf(rows[row]);
        fields.resize(RunFile::v1FieldCount);
        rows[row].clear();
        // The comma depends on the row built so far being non-empty, so the first field must not
        // be empty.
        for (const std::string& value : fields) rows[row] += (rows[row].empty() ? "" : ",") + value;
    }
    return joined(rows);
}

TEST(RunFileTest, AVersionOneFileOpensOnTheProgramsSpring) {
    // The rows still hold motion computed with k=40 and b=0.5, yet the file must read without
    // error on 10 and 1: the float columns are not held to a replay of the run.
    const RunFile::Read read = RunFile::read(versionOne(RunFile::write(smallRun(), stiffSpring)));
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.run, smallRun());
    EXPECT_EQ(read.spring.stiffness, 10.0f);
    EXPECT_EQ(read.spring.damping, 1.0f);
}

TEST(RunFileTest, SizeIsCheckedBeforeTheFileIsRead) {
    // The limit itself is still accepted. The check takes only a byte count, so no large file is
    // needed to test it.
    EXPECT_EQ(RunFile::sizeError(RunFile::largest), "");
    EXPECT_EQ(RunFile::sizeError(RunFile::largest + 1),
              "The file is too large for a run file: 469762049 bytes, at most 469762048.");
    EXPECT_EQ(RunFile::largest, 448u << 20);
}

TEST(RunFileTest, AFileThatCannotBeUsedIsNamedInOneLine) {
    const std::vector<std::string> good = lines(RunFile::write(smallRun(), SpringSettings{}));
    // Replaces one whole line of the good file; at() throws on a wrong index instead of writing
    // outside the vector.
    const auto with = [&](std::size_t line, const std::string& text) {
        std::vector<std::string> changed = good;
        changed.at(line) = text;
        return joined(changed);
    };
    // Replaces one field and keeps the others as they are. Field numbers follow the header from 0:
    // 1 is time_ms, 2 step_ms, 5 up, 12 rk4_y and 17 velocity_gap.
    const auto withField = [&](std::size_t line, std::size_t field, const std::string& text) {
        std::vector<std::string> fields;
        std::istringstream row(good.at(line));
        for (std::string value; std::getline(row, value, ',');) fields.push_back(value);
        fields.at(field) = text;
        std::string changed;
        for (const std::string& value : fields) changed += (changed.empty() ? "" : ",") + value;
        return with(line, changed);
    };
    // Without the row of frame 30 the last one is frame 29, at 966 ms.
    std::vector<std::string> shorter = good;
    shorter.pop_back();
    std::vector<std::string> longer = good;
    longer.push_back(good.back());
    const std::string value = RunLink::encode(smallRun());
    const std::string text = joined(good);

    struct Case {
        const char* what;
        std::string file;
        std::string error;
    };
    const std::string notRunFile =
        "The file is not a run file: its first line is not \"# shipdrift run v2 fps=N k=K b=B run=VALUE\".";
    // A first line that says v1 is answered with version 1's form, so this message has no k and b.
    const std::string notRunFileV1 =
        "The file is not a run file: its first line is not \"# shipdrift run v1 fps=N run=VALUE\".";
    // One message covers a value out of range and one that is no number; a missing or misplaced k
    // or b gets notRunFile instead.
    const std::string badSpring =
        "The file is not a run file: its first line's k is not a stiffness from 1 to 1000, or its b not a damping "
        "from 0 to 10.";
    const std::vector<std::string> v1 = lines(versionOne(text));
    const Case cases[] = {
        {"empty", "", "The file is empty: it is not a run file."},
        {"plain text", "hello, world\n", notRunFile},
        {"another CSV", "t,dx,dy,dpos,dvx,dvy,dvel\n0.000,0,0,0,0,0,0\n", notRunFile},
        {"non-ASCII UTF-8", "# shipdrift rün\n", notRunFile},
        {"another version", with(0, "# shipdrift run v3 fps=30 k=10 b=1 run=" + value),
         "The file is a run file of another version than v1 and v2, which this program reads."},
        {"no fps", with(0, "# shipdrift run v2 k=10 b=1 run=" + value), notRunFile},
        {"fps not a number", with(0, "# shipdrift run v2 fps=x k=10 b=1 run=" + value), notRunFile},
        {"no spring", with(0, "# shipdrift run v2 fps=30 run=" + value), notRunFile},
        {"no damping", with(0, "# shipdrift run v2 fps=30 k=10 run=" + value), notRunFile},
        {"spring in the other order", with(0, "# shipdrift run v2 fps=30 b=1 k=10 run=" + value), notRunFile},
        {"stiffness out of range", with(0, "# shipdrift run v2 fps=30 k=0 b=1 run=" + value), badSpring},
        {"damping not a number", with(0, "# shipdrift run v2 fps=30 k=10 b=x run=" + value), badSpring},
        {"no run", with(0, "# shipdrift run v2 fps=30 k=10 b=1 " + value), notRunFile},
        {"more after the run", with(0, "# shipdrift run v2 fps=30 k=10 b=1 run=" + value + " x=1"), notRunFile},
        {"fps not the run's", with(0, "# shipdrift run v2 fps=60 k=10 b=1 run=" + value),
         "The file's first line gives fps=60, but its run value's rate is 30."},
        {"run value cut short", with(0, "# shipdrift run v2 fps=30 k=10 b=1 run=" + value.substr(0, 8)),
         "The run value is truncated."},
        {"version 1 with a spring", joined({"# shipdrift run v1 fps=30 k=10 b=1 run=" + value, v1[1], v1[2]}),
         notRunFileV1},
        {"version 1 with version 2's header", joined({v1[0], good[1], v1[2]}),
         "The file is not a run file: its second line is not the run file's header."},
        {"version 1 with version 2's rows", joined({v1[0], v1[1], good[2]}),
         "Line 3 of the file has 26 fields, not 18."},
        {"another header", with(1, "frame,time,step"),
         "The file is not a run file: its second line is not the run file's header."},
        {"no header", good[0] + "\n", "The file is not a run file: its second line is not the run file's header."},
        {"no rows", good[0] + "\n" + good[1] + "\n", "The file has no rows."},
        {"NUL", text.substr(0, 10) + std::string(1, '\0') + text.substr(10),
         "The file holds a NUL byte (at byte 10): it is not a run file."},
        {"bad continuation", text.substr(0, 7) + "\xC3\x28" + text.substr(7),
         "The file is not UTF-8 text (at byte 7): it is not a run file."},
        {"overlong", text.substr(0, 7) + "\xC0\xAF" + text.substr(7),
         "The file is not UTF-8 text (at byte 7): it is not a run file."},
        {"surrogate", text.substr(0, 7) + "\xED\xA0\x80" + text.substr(7),
         "The file is not UTF-8 text (at byte 7): it is not a run file."},
        {"past U+10FFFF", text.substr(0, 7) + "\xF4\x90\x80\x80" + text.substr(7),
         "The file is not UTF-8 text (at byte 7): it is not a run file."},
        {"cut in a character", text + "\xE2\x82",
         "The file is not UTF-8 text (at byte " + std::to_string(text.size()) + "): it is not a run file."},
        {"a field short", with(5, good[5].substr(0, good[5].rfind(','))), "Line 6 of the file has 25 fields, not 26."},
        {"a field more", with(5, good[5] + ",1"), "Line 6 of the file has 27 fields, not 26."},
        {"frame out of order", withField(5, 0, "4"), "Line 6 of the file is not the row of frame 3."},
        {"time not the sum", withField(5, 1, "101"),
         "Line 6 of the file: its time_ms is not the previous row's plus its step_ms."},
        {"row 0 not at 0", withField(2, 1, "1"),
         "Line 3 of the file: its time_ms is not the previous row's plus its step_ms."},
        {"step not the rate's", withField(3, 2, "34"),
         "Line 4 of the file: its time_ms is not the previous row's plus its step_ms."},
        {"negative step", withField(5, 2, "-34"),
         "Line 6 of the file: its time_ms is not the previous row's plus its step_ms."},
        {"key not 0 or 1", withField(5, 5, "2"), "Line 6 of the file: its up is not 0 or 1."},
        {"float not a number", withField(5, 12, "=1+1"), "Line 6 of the file: its rk4_y is not a number."},
        {"empty float", withField(5, 19 - 2, ""), "Line 6 of the file: its velocity_gap is not a number."},
        {"exact column not a number", withField(5, 20, "x"), "Line 6 of the file: its exact_vx is not a number."},
        {"four-stage column not a number", withField(5, 25, "--1"),
         "Line 6 of the file: its rk4x4_vy is not a number."},
        // Numbers as strtod reads them but %g never writes them.
        {"hexadecimal float", withField(5, 12, "0x1p3"), "Line 6 of the file: its rk4_y is not a number."},
        {"infinity spelt out", withField(5, 12, "infinity"), "Line 6 of the file: its rk4_y is not a number."},
        {"leading space", withField(5, 12, " 1"), "Line 6 of the file: its rk4_y is not a number."},
        {"plus sign", withField(5, 12, "+1"), "Line 6 of the file: its rk4_y is not a number."},
        {"no digit before the point", withField(5, 12, ".5"), "Line 6 of the file: its rk4_y is not a number."},
        {"no digit after the point", withField(5, 12, "1."), "Line 6 of the file: its rk4_y is not a number."},
        {"exponent without its sign", withField(5, 12, "1e5"), "Line 6 of the file: its rk4_y is not a number."},
        {"exponent without digits", withField(5, 12, "1e+"), "Line 6 of the file: its rk4_y is not a number."},
        {"rows end early", joined(shorter), "The file's rows end at 966 ms, but its run is 1000 ms long."},
        {"a row past the end", joined(longer), "Line 34 of the file is not the row of frame 31."},
    };
    for (const Case& wrong : cases) {
        SCOPED_TRACE(wrong.what);
        const RunFile::Read read = RunFile::read(wrong.file);
        EXPECT_EQ(read.error, wrong.error);
        // A failed read must leave the run in its default state, even when the fault lies in the
        // last rows and the first line was good.
        EXPECT_EQ(read.run, RecordedRun{});
    }
}

// A run at a fixed rate whose rows take other steps: the rows must be the rate's.
TEST(RunFileTest, AFixedRateFilesRowsMustTakeTheRatesSteps) {
    std::vector<std::string> file = lines(RunFile::write(smallRun(), SpringSettings{}));
    // Frames 1 and 2 as 34 + 32 ms rather than 33 + 33: the same time at frame 2.
    file[3].replace(0, 8, "1,34,34,");
    // 34 + 32 is 66, so the sums hold here and in every later row. Only a comparison with the
    // rate's own steps can tell, and it must stop at frame 1, the first row that differs. Both
    // replacements cover the eight characters of frame, time and step, such as "1,33,33,".
    file[4].replace(0, 8, "2,66,32,");
    const RunFile::Read read = RunFile::read(joined(file));
    EXPECT_EQ(read.error, "Line 4 of the file: its step_ms, 34, is not the 33 of frame 1 at 30 frames per second.");
}

}  // namespace
