#include "game/map/level_map_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace mr {
namespace {

// A 3 x 2 map file; tests replace single lines to break it.
std::vector<std::string> GoodLines() {
  return {
      "DesertTest,anything after the first field",
      " 3 , 2 ,",
      " 2 ,",
      "StartPoint:1x0:Back,,StartPoint:2x1",
      "MapDeco:Cactus:10x0x-35.5:1x1.5x1,Deco:Rock:0x0x0:1x1x1,MapDeco:Rock:1x0x2",
      "Blocks (not read)",
      "Wall:2x2:Left:Back,Road:2x2:Left,Block:4x2,",
      ",Road:2x2,Empty:2x2",
      "TurningPoints (not read)",
      ",TP:Left:Forward, ",
      "TP:Right,TP,",
      "lines after the map are ignored",
  };
}

std::string LoadError(const std::vector<std::string>& lines) {
  try {
    LevelMapLoader::ParseLevelMap("maps/test.csv", lines);
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(LevelMapLoaderTest, ReadsEveryPartOfAMapFile) {
  std::vector<MapFileNote> notes;
  LevelMapConfig c = LevelMapLoader::ParseLevelMap("maps/test.csv", GoodLines(), &notes);
  EXPECT_EQ("DesertTest", c.target);
  EXPECT_EQ(Vec2i(3, 2), c.size);
  EXPECT_FLOAT_EQ(2.0f, c.mapCellUnit);

  ASSERT_EQ(1u, c.startPoints.size());  // the third field has two parts and is skipped
  EXPECT_EQ(Vec2i(1, 0), c.startPoints[0].mapCoords);
  EXPECT_EQ(Vec3::Back(), c.startPoints[0].direction);

  ASSERT_EQ(1u, c.mapDecorations.size());
  EXPECT_EQ("Cactus", c.mapDecorations[0].templateName);
  EXPECT_EQ(Vec3(10, 0, -35.5f), c.mapDecorations[0].position);
  EXPECT_EQ(Vec3(1, 1.5f, 1), c.mapDecorations[0].scale);

  const MapBlockInfo& wall = c.At(0, 0);
  EXPECT_EQ("Wall", wall.blockType);
  EXPECT_EQ(Vec2i(2, 2), wall.blockSize);
  ASSERT_EQ(2u, wall.wallCollisionSides.size());
  EXPECT_EQ(Vec3::Left(), wall.wallCollisionSides[0]);
  EXPECT_EQ(Vec3::Back(), wall.wallCollisionSides[1]);

  // Side words after a road are ignored; the trailing comma's empty fourth field too.
  EXPECT_EQ("Road:2x2:Left", c.At(1, 0).rawBlockString);
  EXPECT_TRUE(c.At(1, 0).wallCollisionSides.empty());
  EXPECT_EQ(Vec2i(4, 2), c.At(2, 0).blockSize);

  EXPECT_TRUE(c.At(0, 1).IsEmptyBlockInfo());
  EXPECT_EQ("", c.At(0, 1).blockType);
  EXPECT_EQ(Vec2i(0, 0), c.At(0, 1).blockSize);
  EXPECT_EQ("Empty", c.At(2, 1).blockType);  // the loader takes type words as written

  ASSERT_TRUE(c.At(1, 0).turningPoint);
  EXPECT_EQ(Vec2i(1, 0), c.At(1, 0).turningPoint->mapCoords);
  ASSERT_EQ(2u, c.At(1, 0).turningPoint->turnDirections.size());
  EXPECT_EQ(Vec3::Left(), c.At(1, 0).turningPoint->turnDirections[0]);
  EXPECT_EQ(Vec3::Forward(), c.At(1, 0).turningPoint->turnDirections[1]);
  EXPECT_FALSE(c.At(2, 0).turningPoint);  // a blank field
  // A turning point may sit on an empty cell; "TP" alone lists nothing.
  ASSERT_TRUE(c.At(0, 1).turningPoint);
  EXPECT_EQ(Vec3::Right(), c.At(0, 1).turningPoint->turnDirections.at(0));
  ASSERT_TRUE(c.At(1, 1).turningPoint);
  EXPECT_TRUE(c.At(1, 1).turningPoint->turnDirections.empty());

  // Skipped fields are reported with their place: line 3 field 2, line 4 fields 1 and 2.
  ASSERT_EQ(3u, notes.size());
  EXPECT_EQ(3, notes[0].line);
  EXPECT_EQ(2, notes[0].field);
  EXPECT_EQ(4, notes[1].line);
  EXPECT_EQ(1, notes[1].field);
  EXPECT_EQ(2, notes[2].field);
}

TEST(LevelMapLoaderTest, OnlyAWrongNumberOfPartsWritesADiagnosticLine) {
  LogCapture capture;
  Log::SetDebugEnabled(true);
  LevelMapLoader::GetMapStartPoints("StartPoint:3x5:Back,,StartPoint:7x5,Begin:1x1:Left");
  Log::SetDebugEnabled(false);
  ASSERT_EQ(1u, capture.Lines().size());
  EXPECT_NE(std::string::npos, capture.Lines()[0].text.find("StartPoint:7x5"));
}

struct BrokenLine {
  size_t line;
  std::string text;
  std::string message;
};

TEST(LevelMapLoaderTest, MalformedFieldsStopTheLoadWithTheirMessages) {
  const BrokenLine cases[] = {
      {1, "3", "can't get map size : 3"},
      {1, "a,2", "invalid map size :a,2"},
      {1, "3,2.5", "invalid map size :3,2.5"},
      {1, "0,2", "invalid map size :0,2"},
      {1, "3,-2", "invalid map size :3,-2"},
      {2, "two", "can't parse cell unit:two"},
      {2, " 0 ", "can't parse cell unit:0"},
      {3, "StartPoint:3y5:Back", "cannot parse vector2Int string No token char:3y5 token:x"},
      {3, "StartPoint:3x5:Up", "invalid turning point data:Up"},
      {4, "MapDeco:N:1x2:1x1x1", "cannot parse vector3 string No token char:1x2 token:x token Length=2"},
      {4, "MapDeco:N:1x2x3:1xhx1", "cannot parse vector3 string invalid y:h"},
      {6, "Road:2x2,Road:2x2", "invalid split data length : 2 : Road:2x2,Road:2x2"},
      {6, "Road:2x2, ,Road:2x2", "invalid BlockInfo string : "},
      {6, "Road:2x2,Road,Road:2x2", "invalid BlockInfo string :Road"},
      {6, "Road:2y2,,", "cannot parse vector2Int string No token char:2y2 token:x"},
      {6, "Wall:2x2:Left:Up,,", "invalid wall collision size:Left"},
      {6, "Wall:2x2:Up,,", "invalid wall collision size:Up"},
      {9, ",TP:Left", "invalid split data length : 2 : ,TP:Left"},
      {9, "Tp:Left,,", "invalid turning point data:Tp:Left"},
      {9, " TP:Left,,", "invalid turning point data: TP:Left"},
      {9, "TP:Left:Up,,", "invalid turning point data:Up"},
      {9, "TP:,,", "invalid turning point data:"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = GoodLines();
    lines[c.line] = c.text;
    EXPECT_EQ(c.message, LoadError(lines)) << "line " << c.line << ": " << c.text;
  }
}

TEST(LevelMapLoaderTest, AFileTooShortForItsHeightIsRefused) {
  EXPECT_EQ("maps/test.csv invalid file format.", LoadError({"a", "3,2"}));
  std::vector<std::string> lines = GoodLines();
  lines.resize(10);  // the last turning point row is missing
  EXPECT_EQ("maps/test.csv invalid file format: a map of 2 rows needs 11 lines, the file has 10.", LoadError(lines));
  EXPECT_NE("(no error)", LoadError({"a", "3,1000000", "2", "", ""}));
  // The start points and decorations come before the rows: their errors are reported first.
  lines[3] = "StartPoint:1x1:Up";
  EXPECT_EQ("invalid turning point data:Up", LoadError(lines));
  lines[3] = "";
  lines[4] = "MapDeco:Cactus:1x0:1x1x1";
  EXPECT_EQ("cannot parse vector3 string No token char:1x0 token:x token Length=2", LoadError(lines));
}

TEST(LevelMapLoaderTest, ErrorsTellWhereTheyWereFound) {
  std::vector<std::string> lines = GoodLines();
  lines[7] = ",Road:2x2,Wall:2x2:Up";
  try {
    LevelMapLoader::ParseLevelMap("maps/test.csv", lines);
    FAIL() << "no error";
  } catch (const LevelMapFileError& e) {
    EXPECT_STREQ("invalid wall collision size:Up", e.what());
    EXPECT_EQ(7, e.line);
    EXPECT_EQ(2, e.field);
  }
}

class LevelMapLoaderFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot = DataFolder::Root();
    dir = std::filesystem::temp_directory_path() / ("mirage_map_loader_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "maps");
    DataFolder::SetRoot(dir.string());
  }
  void TearDown() override {
    DataFolder::SetRoot(savedRoot);
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& name, const std::vector<std::string>& lines, const char* eol) {
    std::ofstream out(dir / name, std::ios::binary);
    for (const std::string& l : lines)
      out << l << eol;
  }
  std::string savedRoot;
  std::filesystem::path dir;
};

TEST_F(LevelMapLoaderFileTest, LoadsThroughTheDataFolderWhateverTheLineEnds) {
  Write("maps/lf.csv", GoodLines(), "\n");
  Write("maps/crlf.csv", GoodLines(), "\r\n");
  LevelMapLoader loader;
  for (const char* name : {"maps/lf.csv", "maps/crlf.csv"}) {
    LevelMapConfig c = loader.LoadLevelMap(name);
    EXPECT_EQ(Vec2i(3, 2), c.size) << name;
    EXPECT_EQ("Empty:2x2", c.At(2, 1).rawBlockString) << name;
    EXPECT_EQ(2u, c.At(1, 0).turningPoint->turnDirections.size()) << name;
  }
}

TEST_F(LevelMapLoaderFileTest, AMissingFileIsNamedByItsPath) {
  LevelMapLoader loader;
  try {
    loader.LoadLevelMap("maps/missing.csv");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(DataFolder::PathOf("maps/missing.csv") + " not found.", e.what());
  }
  std::string path = (dir / "nowhere.csv").string();
  try {
    LevelMapLoader::LoadLevelMapFile(path);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(path + " not found.", e.what());
  }
}

TEST_F(LevelMapLoaderFileTest, NamesLeavingTheDataFolderAreRefused) {
  Write("outside.csv", GoodLines(), "\n");
  LevelMapLoader loader;
  for (const std::string& name : {std::string("../outside.csv"), (dir / "outside.csv").string()}) {
    try {
      loader.LoadLevelMap(name);
      FAIL() << name;
    } catch (const Error& e) {
      EXPECT_EQ("data file name leaves the data folder: " + name, e.what());
    }
  }
  // The check tool's path reader reads any path it is given.
  EXPECT_EQ(Vec2i(3, 2), LevelMapLoader::LoadLevelMapFile((dir / "outside.csv").string()).size);
}

}  // namespace
}  // namespace mr
