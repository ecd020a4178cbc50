// What the folder tests share: the root key, the sample law data and a user database with
// folders A (holding B) under the root, with the folder model over it.
#pragma once

#include "db/UserDbFiles.h"

#include "db/LawUserDBSql.h"
#include "services/KXLawMyCategoryObject.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace jurnith::test {

inline const std::string R = "マイカテゴリ";
inline const std::string kSampleBase = JB_SAMPLE_DIR "/HoreDB/hore_base.db";
inline const std::string kSampleHorejo = JB_SAMPLE_DIR "/HoreDB/horejo_base.db";

inline QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

class FolderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path_ = copyUserDb(folder_);
        ASSERT_TRUE(user_.initSQL(path_));
        TestDb(path_).exec("INSERT INTO t_favo_info VALUES ('" + R + ":A', '" + R
                           + "', 'A', 1, 0, 0, 0), ('" + R + ":A:B', '" + R
                           + ":A', 'B', 1, 1, 0, 0), ('" + R + ":C', '" + R
                           + "', 'C', 2, 0, 0, 0);");
        folders_.createOutlineFromDB();
    }

    TempFolder folder_;
    std::string path_;
    LawUserDBSql user_;
    KXLawMyCategoryObject folders_ { [this] { return &user_; } };
};

} // namespace jurnith::test
