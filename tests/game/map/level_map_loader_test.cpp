/*
 * Feeds map files to LevelMapLoader and checks the parsed configuration, the notes on skipped
 * fields and the wording of the errors. The error tables take GoodLines(), a 3 x 2 map that loads,
 * and replace a single line, so the error must come from that line. ExpectErrors() runs such a
 * table through LoadError(), which gives the bare message, or LocatedError(), which adds the file,
 * the line and the field. The tests at the end write real files into a temporary folder and make
 * it the data folder while they run.
 */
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

// The game's own message of the error, without the place it was found.
std::string LoadError(const std::vector<std::string>& lines) {
  // The handler for LevelMapFileError has to come first: the one for Error would catch it too and
  // return the text with the location in front.
  try {
    LevelMapLoader::ParseLevelMap("maps/test.csv", lines);
  } catch (const LevelMapFileError& e) {
    return e.message();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(LevelMapLoaderTest, ReadsEveryPartOfAMapFile) {
  std::vector<MapFileNote> notes;
  // The notes are optional: other tests leave the argument out and the same fields are skipped.
  LevelMapConfig c = LevelMapLoader::ParseLevelMap("maps/test.csv", GoodLines(), &notes);
  EXPECT_EQ("DesertTest", c.target);
  EXPECT_EQ(Vec2i(3, 2), c.size);
  EXPECT_FLOAT_EQ(2.0f, c.mapCellUnit);

  ASSERT_EQ(1u, c.startPoints.size());  // the third field has two parts and is skipped
  EXPECT_EQ(Vec2i(1, 0), c.startPoints[0].mapCoords);
  EXPECT_EQ(Vec3::Back(), c.startPoints[0].direction);

  // Two of the three decorations are skipped: "Deco" is another word, and the last one lacks its
  // scale.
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

  // A blank block field leaves the type empty and the size 0 x 0, while "Empty:2x2" in the same
  // row is an ordinary block with a type word.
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
  // Line and field both count from 0, so 3 and 2 mean the third field of the file's fourth line.
  // The blank field before it was left out on purpose and gives no note.
  EXPECT_EQ(3, notes[0].line);
  EXPECT_EQ(2, notes[0].field);
  EXPECT_EQ(4, notes[1].line);
  EXPECT_EQ(1, notes[1].field);
  EXPECT_EQ(2, notes[2].field);
}

TEST(LevelMapLoaderTest, OnlyAWrongNumberOfPartsWritesADiagnosticLine) {
  LogCapture capture;
  // The diagnostic line is written only while debug output is on. The switch is static and would
  // stay on for later tests, so it is turned off again right after the call.
  Log::SetDebugEnabled(true);
  LevelMapLoader::GetMapStartPoints("StartPoint:3x5:Back,,StartPoint:7x5,Begin:1x1:Left");
  Log::SetDebugEnabled(false);
  // Three of the four fields are skipped, but only the one with two parts is logged; the blank one
  // and the one starting with "Begin" pass in silence.
  ASSERT_EQ(1u, capture.Lines().size());
  EXPECT_NE(std::string::npos, capture.Lines()[0].text.find("StartPoint:7x5"));
}

// The line is an index into GoodLines(), one less than the line number that appears in the
// messages.
struct BrokenLine {
  size_t line;
  std::string text;
  std::string message;
};

// Each case: the good file with one line replaced gives that error, as error() reads it.
template <size_t N>
void ExpectErrors(const BrokenLine (&cases)[N], std::string (*error)(const std::vector<std::string>&)) {
  for (const auto& c : cases) {
    // A new copy for each case, so that the damage of one case does not reach the next.
    std::vector<std::string> lines = GoodLines();
    lines[c.line] = c.text;
    EXPECT_EQ(c.message, error(lines)) << "line " << c.line << ": " << c.text;
  }
}

TEST(LevelMapLoaderTest, MalformedFieldsStopTheLoadWithTheirMessages) {
  // Spaces around the size and the unit are trimmed, as " 0 " reported as "0" shows, but fields of
  // the rows are taken as they stand. " TP:Left" is refused, and a block field of one space is an
  // error, though a turning point field of one space counts as blank. The start point 3x5 lies
  // outside the map, yet its direction is reported, so the words are parsed before the place is
  // checked.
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
  // LoadError leaves the location out, so this table checks the wording alone.
  ExpectErrors(cases, LoadError);
}

TEST(LevelMapLoaderTest, AFileTooShortForItsHeightIsRefused) {
  EXPECT_EQ("maps/test.csv invalid file format.", LoadError({"a", "3,2"}));
  std::vector<std::string> lines = GoodLines();
  lines.resize(10);  // the last turning point row is missing
  // The count is 5 lines of settings, 1 unread line, 2 block rows, 1 unread line and 2 turning
  // point rows, which makes 11.
  EXPECT_EQ("maps/test.csv invalid file format: a map of 2 rows needs 11 lines, the file has 10.", LoadError(lines));
  EXPECT_NE("(no error)", LoadError({"a", "3,100", "2", "", ""}));
  // The start points and decorations come before the rows: their errors are reported first.
  lines[3] = "StartPoint:1x1:Up";
  EXPECT_EQ("invalid turning point data:Up", LoadError(lines));
  // With the start points blank the load gets one step further, to the decorations, and still
  // stops before it finds the file too short.
  lines[3] = "";
  lines[4] = "MapDeco:Cactus:1x0:1x1x1";
  EXPECT_EQ("cannot parse vector3 string No token char:1x0 token:x token Length=2", LoadError(lines));
}

TEST(LevelMapLoaderTest, ErrorsTellWhereTheyWereFound) {
  std::vector<std::string> lines = GoodLines();
  lines[7] = ",Road:2x2,Wall:2x2:Up";
  try {
    LevelMapLoader::ParseLevelMap("maps/test.csv", lines);
    // FAIL() returns from the test instead of throwing an Error, so the handler below does not
    // swallow it.
    FAIL() << "no error";
  } catch (const LevelMapFileError& e) {
    EXPECT_EQ("invalid wall collision size:Up", e.message());
    EXPECT_STREQ("maps/test.csv:8: cell (2, 1), wall side 1 \"Up\": invalid wall collision size:Up", e.what());
    EXPECT_EQ(7, e.line);
    EXPECT_EQ(2, e.field);
  }
}

// The full message, with the file, the line and what was being read there.
std::string LocatedError(const std::vector<std::string>& lines) {
  // Catching the base class is enough here, because what() already carries the location.
  try {
    LevelMapLoader::ParseLevelMap("maps/test.csv", lines);
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(LevelMapLoaderTest, ErrorsNameTheFileTheLineAndTheField) {
  // Start points, decorations and wall sides are counted from 1, cells from 0. Blank fields count
  // too, so the decoration after a leading comma is number 2. With two side words the location
  // names the one that failed, "Up", while the message after it quotes the first, "Left".
  const BrokenLine cases[] = {
      {3, "StartPoint:1x0:Back,StartPoint:1x1:Sideways",
       "maps/test.csv:4: start point 2: invalid turning point data:Sideways"},
      {4, ",MapDeco:N:1x2x3:1xhx1", "maps/test.csv:5: decoration 2: cannot parse vector3 string invalid y:h"},
      {6, "Road:2x2,Rood,", "maps/test.csv:7: cell (1, 0): invalid BlockInfo string :Rood"},
      {7, ",Wall:2x2:Left:Up,", "maps/test.csv:8: cell (1, 1), wall side 2 \"Up\": invalid wall collision size:Left"},
      {10, "TP:Right,TP:Up,", "maps/test.csv:11: turning point (1, 1): invalid turning point data:Up"},
      {7, "Road:2x2", "maps/test.csv:8: invalid split data length : 1 : Road:2x2"},
  };
  ExpectErrors(cases, LocatedError);
}

TEST(LevelMapLoaderTest, WhatAMapMayAskForIsLimited) {
  // The two map limits work separately: 101 x 100 has short sides but 10100 cells, and 3 x 201 has
  // only 603 cells but a side over 200. The largest int on both sides must be refused as well,
  // although its product does not fit into 32 bits. A scale is judged by its magnitude, so -3e38
  // is too large and not merely negative.
  const BrokenLine cases[] = {
      {1, "101,100", "maps/test.csv:2: the map is 101 x 100 cells, over the limit of 10000 cells and 200 a side"},
      {1, "3,201", "maps/test.csv:2: the map is 3 x 201 cells, over the limit of 10000 cells and 200 a side"},
      {1, "2147483647,2147483647",
       "maps/test.csv:2: the map is 2147483647 x 2147483647 cells, over the limit of 10000 cells and 200 a side"},
      {2, "0.001", "maps/test.csv:3: the cell unit 0.001 lies outside the limits of 0.1 to 1000"},
      {2, "1e30", "maps/test.csv:3: the cell unit 1e30 lies outside the limits of 0.1 to 1000"},
      {3, "StartPoint:1x0:Back,StartPoint:9999x9999:Forward",
       "maps/test.csv:4: start point 2: (9999, 9999) lies outside the map of 3 x 2 cells"},
      {3, "StartPoint:-1x0:Back", "maps/test.csv:4: start point 1: (-1, 0) lies outside the map of 3 x 2 cells"},
      {4, "MapDeco:Rock:1e30x0x0:1x1x1",
       "maps/test.csv:5: decoration 1: position 1e30x0x0 lies more than 100000 units from the map's centre, over the "
       "limit"},
      {4, "MapDeco:Rock:0x0x0:1x-3e38x1",
       "maps/test.csv:5: decoration 1: scale 1x-3e38x1 is larger than 1000, over the limit"},
  };
  ExpectErrors(cases, LocatedError);
  // Counts of start points and decorations.
  std::vector<std::string> lines = GoodLines();
  lines[3].clear();
  // The same point is repeated, so repeats count towards the limit. The comma after the last one
  // only adds a blank field.
  for (int i = 0; i < 65; ++i)
    lines[3] += "StartPoint:1x0:Back,";
  EXPECT_EQ("maps/test.csv:4: start point 65: more than 64 start points, over the limit", LocatedError(lines));
  lines = GoodLines();
  lines[4].clear();
  for (int i = 0; i < 1001; ++i)
    lines[4] += "MapDeco:Rock:0x0x0:1x1x1,";
  EXPECT_EQ("maps/test.csv:5: decoration 1001: more than 1000 decorations, over the limit", LocatedError(lines));
  // A line past the length limit is refused before it is split.
  lines = GoodLines();
  // The comma is counted with the 70000 letters, which gives the 70001 bytes of the message.
  lines[7] = "," + std::string(70000, 'x');
  EXPECT_EQ("maps/test.csv:8: the line is 70001 bytes long, over the limit of 65536 bytes", LocatedError(lines));
}

TEST(LevelMapLoaderTest, MessagesShowLongAndBinaryValuesCutAndEscaped) {
  std::vector<std::string> lines = GoodLines();
  // A hex escape takes in the hex digits that follow it. The tab between \xff and "ad" ends the
  // escape; without it the letters would become part of the number.
  lines[6] = std::string("Ro\x01\xff\tad,,");
  EXPECT_EQ("maps/test.csv:7: cell (0, 0): invalid BlockInfo string :Ro\\x01\\xff\\tad", LocatedError(lines));
  // The line stays under the limit of 65536 bytes, so it is split and the long number reaches the
  // parser. The message must then show only the start of the value and its full length.
  lines[6] = "Block:" + std::string(60000, '7') + "x2,,";
  std::string message = LocatedError(lines);
  EXPECT_LT(message.size(), 200u) << message;
  EXPECT_NE(std::string::npos, message.find("invalid x:7777777777")) << message;
  EXPECT_NE(std::string::npos, message.find("... (60000 bytes)")) << message;
}

class LevelMapLoaderFileTest : public ::testing::Test {
 protected:
  // The old root is saved before it is replaced, since it is shared by the process. The process id
  // in the folder name keeps parallel runs apart.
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
    // Binary mode writes the line ends exactly as given, so the two files differ in nothing else.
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
    // This field is the last one of its line, so a carriage return left by the reader would show
    // up here.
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
  // This reader takes a full path and does not go through the data folder, so the message repeats
  // the path as given.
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
  // Both names are refused by their form, before a file is looked for: nothing was written at the
  // relative one, and the absolute one points to a file that exists inside the folder.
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
