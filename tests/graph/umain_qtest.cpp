// The utility object: what it owns and that its class-level routines need no instance.
#include "common/UMain.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(UMain, OwnsAnEmptySettingsListABarAndThePictureRoutines)
{
    TUMain utils;
    EXPECT_EQ(utils.RecList.Count(), 0);
    ASSERT_NE(utils.FBar, nullptr);
    ASSERT_NE(utils.FGraph, nullptr);
    EXPECT_FALSE(utils.FBar->Active);
    // A new bar starts inactive with the colour 0x800000.
    EXPECT_EQ(utils.FBar->Color, 0x800000u);
    utils.RecList.Add("Title=Zentrel");
    // GetRec is reached through the utility object and folds case just as the settings list does.
    EXPECT_EQ(utils.GetRec("title"), "Zentrel");
}

TEST(UMain, ClassLevelRoutinesWorkWithoutAnInstance)
{
    rtl::TStringList list;
    list.Add("AddressBar");
    EXPECT_EQ(TUMain::IndexOfText(list, "addressbar", true), 0);
    EXPECT_TRUE(TUMain::Empty(""));
    zt_test::TempDir dir;
    zt_test::WriteFile(dir / "f", "abc");
    // Encoding is called with the same path as source and target; applying true and then false
    // gives back "abc".
    TUMain::Encoding(dir / "f", dir / "f", true);
    TUMain::Encoding(dir / "f", dir / "f", false);
    EXPECT_EQ(zt_test::ReadFile(dir / "f"), "abc");
}
