// The kit's one table of special keys (kit/src/ofKeyTable.h), read column by column as each
// platform reads it: every key the kit names, once, with a name on every platform but the few
// that docs/kit.md says a platform cannot send.

#include "ofKeyTable.h"
#include "ofKit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct Row {
    int kit;
    std::string glut;
    std::string win32;
    std::string web;
};

// The platforms' names as written, unread: this test needs none of their headers.
#define OFKIT_ROW(kit, glut, win32, web) {kit, #glut, #win32, web},
const std::vector<Row> table = {OFKIT_SPECIAL_KEYS(OFKIT_ROW)};
#undef OFKIT_ROW

const std::string noKey = "OFKIT_NO_KEY";

TEST(KeyTableTest, EverySpecialKeyTheKitNamesHasOneRow) {
    std::set<int> expected;
    for (int code = OF_KEY_F1; code <= OF_KEY_F12; ++code) expected.insert(code);
    for (int code = OF_KEY_LEFT; code <= OF_KEY_RIGHT_SUPER; ++code) expected.insert(code);
    std::multiset<int> codes;
    for (const Row& row : table) codes.insert(row.kit);
    EXPECT_EQ(codes, std::multiset<int>(expected.begin(), expected.end()));
}

// Each platform's column names a key of its own for every row, no name twice, except the keys
// it cannot send.
TEST(KeyTableTest, EachPlatformNamesEveryKeyOnceButThoseItCannotSend) {
    const struct {
        const char* platform;
        std::string Row::*name;
        std::set<int> cannotSend;
    } columns[] = {
        {"glut", &Row::glut, {}},
        {"win32", &Row::win32, {OF_KEY_KEYPAD_DELETE}},
        {"web", &Row::web, {}},
    };
    for (const auto& column : columns) {
        SCOPED_TRACE(column.platform);
        std::set<std::string> names;
        std::set<int> missing;
        for (const Row& row : table) {
            const std::string& name = row.*column.name;
            if (name == noKey) {
                missing.insert(row.kit);
                continue;
            }
            EXPECT_FALSE(name.empty()) << row.kit;
            EXPECT_TRUE(names.insert(name).second) << name << " twice";
        }
        EXPECT_EQ(missing, column.cannotSend);
    }
}

}  // namespace
