#include "RecordedRun.h"
#include "RunFile.h"
#include "RunLink.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// A run's file: its first lines and first rows exactly, read back as the run, and each way a
// file can be wrong, with the one line that names it.
namespace {

RecordedRun smallRun() {
    RecordedRun run;
    run.rate = 30;
    run.length = 1000;
    run.events = {{100, RunKey::up, true}, {500, RunKey::left, true}, {500, RunKey::up, false}};
    return run;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) result.push_back(line);
    return result;
}

std::string joined(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

TEST(RunFileTest, AFileOpensWithItsRunAndHeaderAndTheStateAfterSetup) {
    const std::vector<std::string> file = lines(RunFile::write(smallRun()));
    ASSERT_EQ(file.size(), 2u + 1 + 30);
    EXPECT_EQ(file[0], "# shipdrift run v1 fps=30 run=" + RunLink::encode(smallRun()));
    EXPECT_EQ(file[1],
              "frame,time_ms,step_ms,left,right,up,euler_x,euler_y,euler_vx,euler_vy,euler_heading,rk4_x,rk4_y,rk4_vx,"
              "rk4_vy,rk4_heading,position_gap,velocity_gap");
    EXPECT_EQ(file[2], "0,0,0,0,0,0,1,1,0,0,1.57079637,1,1,0,0,1.57079637,0,0");
    // The first update that sees up, and the one that turns left as up is let go.
    EXPECT_EQ(file[5].substr(0, 17), "3,100,34,0,0,1,0.");
    EXPECT_EQ(file[17].substr(0, 17), "15,500,34,1,0,0,0");
    EXPECT_EQ(file.back().substr(0, 17), "30,1000,34,1,0,0,");
}

TEST(RunFileTest, AFileReadsBackAsItsRunWithUnixOrWindowsLineEnds) {
    const std::string file = RunFile::write(smallRun());
    for (const std::string& text : {file, joined(lines(file), "\r\n"), file.substr(0, file.size() - 1)}) {
        const RunFile::Read read = RunFile::read(text);
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.run, smallRun());
    }
}

TEST(RunFileTest, SizeIsCheckedBeforeTheFileIsRead) {
    EXPECT_EQ(RunFile::sizeError(RunFile::largest), "");
    EXPECT_EQ(RunFile::sizeError(RunFile::largest + 1),
              "The file is too large for a run file: 268435457 bytes, at most 268435456.");
    EXPECT_EQ(RunFile::largest, 256u << 20);
}

TEST(RunFileTest, AFileThatCannotBeUsedIsNamedInOneLine) {
    const std::vector<std::string> good = lines(RunFile::write(smallRun()));
    const auto with = [&](std::size_t line, const std::string& text) {
        std::vector<std::string> changed = good;
        changed.at(line) = text;
        return joined(changed);
    };
    const auto withField = [&](std::size_t line, std::size_t field, const std::string& text) {
        std::vector<std::string> fields;
        std::istringstream row(good.at(line));
        for (std::string value; std::getline(row, value, ',');) fields.push_back(value);
        fields.at(field) = text;
        std::string changed;
        for (const std::string& value : fields) changed += (changed.empty() ? "" : ",") + value;
        return with(line, changed);
    };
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
        "The file is not a run file: its first line is not \"# shipdrift run v1 fps=N run=VALUE\".";
    const Case cases[] = {
        {"empty", "", "The file is empty: it is not a run file."},
        {"plain text", "hello, world\n", notRunFile},
        {"another CSV", "t,dx,dy,dpos,dvx,dvy,dvel\n0.000,0,0,0,0,0,0\n", notRunFile},
        {"non-ASCII UTF-8", "# shipdrift rün\n", notRunFile},
        {"another version", with(0, "# shipdrift run v2 fps=30 run=" + value),
         "The file is a run file of another version than v1, which this program reads."},
        {"no fps", with(0, "# shipdrift run v1 run=" + value), notRunFile},
        {"fps not a number", with(0, "# shipdrift run v1 fps=x run=" + value), notRunFile},
        {"no run", with(0, "# shipdrift run v1 fps=30 " + value), notRunFile},
        {"fps not the run's", with(0, "# shipdrift run v1 fps=60 run=" + value),
         "The file's first line gives fps=60, but its run value's rate is 30."},
        {"run value cut short", with(0, "# shipdrift run v1 fps=30 run=" + value.substr(0, 8)),
         "The run value is truncated."},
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
        {"a field short", with(5, good[5].substr(0, good[5].rfind(','))), "Line 6 of the file has 17 fields, not 18."},
        {"a field more", with(5, good[5] + ",1"), "Line 6 of the file has 19 fields, not 18."},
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
        EXPECT_EQ(read.run, RecordedRun{});
    }
}

// A run at a fixed rate whose rows take other steps: the rows must be the rate's.
TEST(RunFileTest, AFixedRateFilesRowsMustTakeTheRatesSteps) {
    std::vector<std::string> file = lines(RunFile::write(smallRun()));
    // Frames 1 and 2 as 34 + 32 ms rather than 33 + 33: the same time at frame 2.
    file[3].replace(0, 8, "1,34,34,");
    file[4].replace(0, 8, "2,66,32,");
    const RunFile::Read read = RunFile::read(joined(file));
    EXPECT_EQ(read.error, "Line 4 of the file: its step_ms, 34, is not the 33 of frame 1 at 30 frames per second.");
}

}  // namespace
