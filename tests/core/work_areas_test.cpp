// Work areas: tables under aliases, each keeping its own position, order
// and scope; the selected area and its restoration by screens.

#include "core/xbase/work_areas.h"

#include <gtest/gtest.h>

#include "test_util.h"

namespace vadrel::xbase {
namespace {

using vadrel::testing::TempDir;

class WorkAreasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileSystem& fs = *FileSystem::Default();
    ASSERT_TRUE(fs.CreateDir(dir_.File("datos")).ok());
    std::string path = dir_.File("datos/Con_Tab.dbf");
    ASSERT_TRUE(Table::Create(fs, path, {{"Numero", 'N', 3, 0}, {"LInf", 'N', 20, 2}}).ok());
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::Open(fs, path, ShareMode::kExclusive, &t).ok());
    for (int n : {2, 1, 2, 1}) {
      ASSERT_TRUE(t->Append().ok());
      ASSERT_TRUE(t->PutNumber("Numero", n).ok());
    }
    ASSERT_TRUE(t->AddTag("numero", "strZero(Numero,3)").ok());
    ASSERT_TRUE(t->Close().ok());
    areas_.set_default_folder(dir_.File("datos"));
  }
  TempDir dir_;
  WorkAreas areas_{*FileSystem::Default()};
};

TEST_F(WorkAreasTest, TwoAliasesOverOneFileKeepTheirOwnState) {
  ASSERT_TRUE(areas_.Use("con_tab", "Con_Tab", ShareMode::kShared).ok());
  ASSERT_TRUE(areas_.Use("CON_TAB.DBF", "Otra", ShareMode::kShared).ok());
  EXPECT_EQ("Otra", areas_.SelectedAlias());
  EXPECT_TRUE(areas_.Use("Con_Tab", "con_tab", ShareMode::kShared).IsInvalidArgument());

  Table* a = areas_.Get("CON_TAB");
  Table* b = areas_.Get("otra");
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->AttachIndex().ok());
  a->SetScope("002", "002");
  ASSERT_TRUE(a->GoTop().ok());
  ASSERT_TRUE(b->GoBottom().ok());
  EXPECT_EQ(1u, a->RecNo());  // first row of table 2 in index order
  EXPECT_EQ(4u, b->RecNo());  // last record in record order
  ASSERT_TRUE(a->Skip(1).ok());
  EXPECT_EQ(3u, a->RecNo());
  ASSERT_TRUE(a->Skip(1).ok());
  EXPECT_TRUE(a->Eof());
  EXPECT_EQ(4u, b->RecNo());

  EXPECT_EQ((std::vector<std::string>{"Con_Tab", "Otra"}), areas_.Aliases());
  ASSERT_TRUE(areas_.Close("OTRA").ok());
  EXPECT_EQ(nullptr, areas_.Get("Otra"));
  EXPECT_EQ(nullptr, areas_.Selected());
}

TEST_F(WorkAreasTest, ScreensGetTheirSelectionBack) {
  ASSERT_TRUE(areas_.Use("Con_Tab", "Con_Tab", ShareMode::kShared).ok());
  ASSERT_TRUE(areas_.Use("Con_Tab", "Otra", ShareMode::kShared).ok());
  ASSERT_TRUE(areas_.Select("con_tab"));
  {
    ScopedSelection keep(areas_);
    ASSERT_TRUE(areas_.Select("Otra"));
    EXPECT_FALSE(areas_.Select("Nada"));
    EXPECT_EQ("Otra", areas_.SelectedAlias());
  }
  EXPECT_EQ("Con_Tab", areas_.SelectedAlias());
  EXPECT_EQ(areas_.Get("Con_Tab"), areas_.Selected());
}

TEST_F(WorkAreasTest, NamesWithoutAFolderUseTheDefaultFolder) {
  EXPECT_EQ(dir_.File("datos/Tablas.dbf"), areas_.TablePath("Tablas"));
  EXPECT_EQ("/x/Report.dbf", areas_.TablePath("/x/Report.dbf"));
  Status st = areas_.Use("Tablas", "Tablas", ShareMode::kShared);
  EXPECT_TRUE(st.IsNotFound()) << st.ToString();
  EXPECT_TRUE(areas_.Aliases().empty());
}

}  // namespace
}  // namespace vadrel::xbase
