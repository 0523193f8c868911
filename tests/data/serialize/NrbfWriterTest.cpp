#include <gtest/gtest.h>

#include "SerialGraphs.h"

namespace {

using BaseFramework::SerializeUtil;

// Regression: a text holding ill-formed UTF-8 was copied into its string record as it stood,
// and the platform's reader refused the whole record. Now it is written as the text the
// platform would hold: the bytes are those of the repaired record, and it reads back repaired.
TEST(NrbfWriterRegression, IllFormedTextIsWrittenAsReplacementCharacters) {
    auto broken = SerializeUtil::SerializeToBinary(SerialGraphs::DeviceInfoBroken());
    auto repaired = SerializeUtil::SerializeToBinary(SerialGraphs::DeviceInfoRepaired());
    EXPECT_EQ(broken, repaired);
    EXPECT_EQ(SerializeUtil::Deserialize<SerialGraphs::DeviceInfo>(broken), SerialGraphs::DeviceInfoRepaired());
}

TEST(NrbfWriterRegression, RepairedTextsOfOneGraphStayValidAcrossGraphs) {
    // The writer keeps views of the texts it repaired; a second graph must not see the first's.
    SerialGraphs::AccountInfo first, second;
    first.nickname = "x\xE6\xBC";
    second.nickname = "x\xE6\xBC\xA2";
    SerializeUtil::SerializeToBinary(first);
    auto read = SerializeUtil::Deserialize<SerialGraphs::AccountInfo>(SerializeUtil::SerializeToBinary(second));
    EXPECT_EQ(read.nickname, "x\u6f22");
}

}  // namespace
