/*
 * Feeds CSV text held in memory to ConfigCsv::Read and compares the records, or the message of the
 * thrown ConfigCsvError, with what is expected. The record type given to Read decides which header
 * and which field formats are accepted. The second argument is the name that messages begin with,
 * so a fault reads as name, line, then reason.
 */
#include <gtest/gtest.h>

#include "data/config/ConfigCsv.h"

TEST(ConfigCsv, ReadsRowsSkippingBlankAndCommentLines) {
    const std::string text =
        "# designer notes\r\nID, MapID ,SceneID,GoldNum,HP,Price,CollectNum\r\n\r\n0,1,1,180,6,36,20\r\n"
        "# a comment between rows\n1,1,2,405,9,81,21";
    const auto rows = ConfigCsv::Read<MapBean>(text, "MapBean.csv");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], MapBean(0, 1, 1, "180", "6", "36", 20));
    EXPECT_EQ(rows[1], MapBean(1, 1, 2, "405", "9", "81", 21));

    const auto speeds = ConfigCsv::Read<AtkSpdBean>("ID,Price,SpdIntervalTime\n0,60,2.50\n1,0,0.5\n", "AtkSpdBean.csv");
    ASSERT_EQ(speeds.size(), 2u);
    // Both intervals are exact in binary, so comparing floats with plain equality holds here.
    EXPECT_EQ(speeds[0].SpdIntervalTime, 2.5f);
    EXPECT_EQ(speeds[1].SpdIntervalTime, 0.5f);
}

TEST(ConfigCsv, FaultsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"ID,Price,Power\n0,1,1\n", "f.csv:1: the header must be ID,Price,PowerVal"},
        {"ID,Price,PowerVal\n", "f.csv:1: no rows"},
        {"", "f.csv:0: no header row"},
        {"ID,Price,PowerVal\n0,1\n", "f.csv:2: expected 3 fields, found 2"},
        {"ID,Price,PowerVal\n0,1,1\n2,1,1\n", "f.csv:3: ID 2 must equal the row's position 1"},
        {"ID,Price,PowerVal\n0,1,-5\n", "f.csv:2: PowerVal is not a decimal amount: '-5'"},
        {"ID,Price,PowerVal\n0,1.5,5\n", "f.csv:2: Price is not a decimal amount: '1.5'"},
        {"ID,Price,PowerVal\n0,,5\n", "f.csv:2: Price is not a decimal amount: ''"},
        {"ID,Price,PowerVal\n0,0012,5\n", "f.csv:2: Price has leading zeros: '0012'"},
        {"ID,Price,PowerVal\nx,1,5\n", "f.csv:2: ID is not a 32-bit integer: 'x'"},
        {"ID,Price,PowerVal\n3000000000,1,5\n", "f.csv:2: ID is not a 32-bit integer: '3000000000'"},
    };
    for (const Case& c : cases) {
        try {
            ConfigCsv::Read<AtkPowerBean>(c.text, "f.csv");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ConfigCsvError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The standard float parsers take "inf" as a number, so Read has to refuse it separately from
    // "fast".
    EXPECT_THROW(ConfigCsv::Read<AtkSpdBean>("ID,Price,SpdIntervalTime\n0,1,fast\n", "f.csv"), ConfigCsvError);
    EXPECT_THROW(ConfigCsv::Read<AtkSpdBean>("ID,Price,SpdIntervalTime\n0,1,inf\n", "f.csv"), ConfigCsvError);
    EXPECT_THROW(ConfigCsv::Read<AtkNumBean>("ID,Price,NumVal\n0,1,2.5\n", "f.csv"), ConfigCsvError);
}
