// Checks the generated pictures as files and as the table and dialogs use
// them: well-formed XPM with at most 256 distinct colours, opaque where a
// mask would be ignored, masked and within their cells where they are drawn
// over the table.
#include <gtest/gtest.h>

#include "KPLXpm.h"

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Xpm {
  int width = 0, height = 0, colours = 0, cpp = 0;
  bool hasNone = false;
  std::string error;  // empty when the file is well formed
};

std::string PixmapDir() { return std::string(TAV_BIN_DIR) + "/pixmaps/"; }

Xpm ReadXpm(const std::string &file) {
  Xpm x;
  std::ifstream in(PixmapDir() + file, std::ios::binary);
  if (!in) return x.error = "missing", x;
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  std::vector<std::string_view> quoted;
  for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at)) {
    size_t end = text.find('"', at + 1);
    if (end == std::string::npos) return x.error = "unterminated string", x;
    quoted.emplace_back(text.data() + at + 1, end - at - 1);
    at = end + 1;
  }
  if (quoted.empty() ||
      std::sscanf(std::string(quoted[0]).c_str(), "%d %d %d %d", &x.width, &x.height, &x.colours, &x.cpp) != 4)
    return x.error = "no size line first", x;
  if (x.cpp < 1 || x.cpp > 2) return x.error = "unexpected characters per pixel", x;
  if (int(quoted.size()) != 1 + x.colours + x.height) return x.error = "wrong number of lines", x;
  auto key = [&x](std::string_view s, size_t at) {
    return unsigned(static_cast<unsigned char>(s[at])) |
           (x.cpp == 2 ? unsigned(static_cast<unsigned char>(s[at + 1])) << 8 : 0u);
  };
  std::vector<bool> known(65536, false);
  for (int i = 1; i <= x.colours; ++i) {
    std::string_view line = quoted[i];
    if (int(line.size()) <= x.cpp) return x.error = "short colour line", x;
    if (known[key(line, 0)]) return x.error = "colour name used twice: " + std::string(line), x;
    known[key(line, 0)] = true;
    if (line.find("None") != std::string_view::npos) x.hasNone = true;
  }
  for (int r = 0; r < x.height; ++r) {
    std::string_view row = quoted[1 + x.colours + r];
    if (int(row.size()) != x.width * x.cpp) return x.error = "row " + std::to_string(r) + " has the wrong width", x;
    for (size_t p = 0; p < row.size(); p += x.cpp)
      if (!known[key(row, p)]) return x.error = "unknown pixel in row " + std::to_string(r), x;
  }
  return x;
}

// Picture file names by id, from the resource text's picture records.
std::map<int, std::string> PictureRecords() {
  std::ifstream in(std::string(TAV_SOURCE_DIR) + "/data/TAV.txt");
  std::map<int, std::string> out;
  const std::regex record(R"(^(\d+) PIXMAP "([^"]+)\"$)");
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, m, record)) out[std::stoi(m[1])] = m[2];
  return out;
}

class PictureSet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { records = new std::map<int, std::string>(PictureRecords()); }
  static void TearDownTestSuite() { delete records; }
  static Xpm Picture(int id) {
    auto it = records->find(id);
    if (it == records->end()) {
      Xpm x;
      x.error = "no picture record";
      return x;
    }
    return ReadXpm(it->second);
  }
  static std::map<int, std::string> *records;
};
std::map<int, std::string> *PictureSet::records = nullptr;

TEST_F(PictureSet, EveryRecordNamesAWellFormedFileOfAtMost256Colours) {
  ASSERT_GT(records->size(), 100u);
  std::vector<std::string> files;
  for (const auto &[id, file] : *records) files.push_back(file);
  for (const char *dice : {"gradientdice.xpm", "patterndice.xpm", "picturedice.xpm", "allbackgroundsdice.xpm"})
    files.push_back(dice);
  for (const std::string &file : files) {
    Xpm x = ReadXpm(file);
    EXPECT_EQ(x.error, "") << file;
    EXPECT_LE(x.colours, 256) << file;
    EXPECT_GT(x.width, 0) << file;
  }
}

// Scaled copies, tiles and the face cache ignore masks, and the pop-up
// pictures load without one: these must carry no transparent colour.
TEST_F(PictureSet, PicturesDrawnWithoutAMaskAreOpaque) {
  std::vector<int> ids = {13002, 13005, 13006, 1500, 10010, 5000, 5001, 30000, 32100, 3000};
  for (int g = 0; g < 23; ++g) ids.push_back(2001 + g), ids.push_back(9001 + g);
  for (int id = 6001; id <= 6006; ++id) ids.push_back(id);
  for (int id : ids) {
    Xpm x = Picture(id);
    EXPECT_EQ(x.error, "") << id;
    EXPECT_FALSE(x.hasNone) << id;
  }
}

TEST_F(PictureSet, TablePicturesFitTheirCellsAndShowTheTableAroundThem) {
  struct Case {
    int id, maxWidth, maxHeight;
  };
  // Digits sit in 25-pixel cells of a box 38 pixels high inside; the
  // redeal button fits the smallest card (38 x 53).
  const Case cases[] = {{10000, 25, 37}, {10001, 25, 37}, {10007, 25, 37}, {10009, 25, 37}, {10012, 25, 37},
                        {10013, 25, 37}, {800, 38, 53},   {801, 38, 53},   {701, 16, 16},   {702, 16, 16},
                        {8100, 60, 25},  {8102, 60, 25},  {8104, 60, 25},  {750, 15, 15}};
  for (const Case &c : cases) {
    Xpm x = Picture(c.id);
    EXPECT_EQ(x.error, "") << c.id;
    EXPECT_LE(x.width, c.maxWidth) << c.id;
    EXPECT_LE(x.height, c.maxHeight) << c.id;
    EXPECT_TRUE(x.hasNone) << c.id;
  }
}

TEST_F(PictureSet, PressedButtonsMatchTheirNormalLook) {
  for (int id : {8100, 8102, 8104, 800}) {
    Xpm normal = Picture(id), pressed = Picture(id + 1);
    EXPECT_EQ(normal.width, pressed.width) << id;
    EXPECT_EQ(normal.height, pressed.height) << id;
  }
}

// Built-in backgrounds are classified by shape: the default (first) pattern
// and four more tile, the last one is a stretched picture.
TEST_F(PictureSet, BackgroundShapesGiveFivePatternsAndOnePicture) {
  for (int id = 6001; id <= 6005; ++id) {
    Xpm x = Picture(id);
    EXPECT_LE(x.width, x.height) << id;
  }
  Xpm picture = Picture(6006);
  EXPECT_GT(picture.width, picture.height);
}

// The face sheets through the program's own reader: rows run spades, clubs,
// diamonds, hearts (the red suits last), and the two highlighted looks tint
// the paper, the second more strongly than the first.
std::shared_ptr<KPLPixels> ReadSheet(const std::string &file) {
  std::shared_ptr<KPLPixels> pixels;
  std::shared_ptr<KPLBitmap> mask;
  EXPECT_TRUE(KPLReadXpm((PixmapDir() + file).c_str(), &pixels, &mask)) << file;
  return pixels;
}

int Brightness(uint32_t px) { return int((px >> 16) & 255) + int((px >> 8) & 255) + int(px & 255); }

TEST_F(PictureSet, FaceSheetRowsRunSpadesClubsDiamondsHeartsInTheirColours) {
  auto sheet = ReadSheet((*records)[13002]);
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->Width(), 1404);
  ASSERT_EQ(sheet->Height(), 600);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 13; ++col) {
      int red = 0, dark = 0;
      // The corner index, where every face names its rank and suit.
      for (int y = row * 150; y < row * 150 + 36; ++y)
        for (int x = col * 108; x < col * 108 + 70; ++x) {
          uint32_t px = sheet->Get(x, y);
          int r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
          red += r > 150 && g < 90 && b < 90;
          dark += r < 60 && g < 60 && b < 60;
        }
      const bool redSuit = row >= 2;
      EXPECT_EQ(red > 40, redSuit) << "row " << row << " column " << col;
      EXPECT_EQ(dark > 40, !redSuit) << "row " << row << " column " << col;
    }
}

TEST_F(PictureSet, HighlightedFaceSheetsTintThePaperTheSecondMore) {
  auto normal = ReadSheet((*records)[13002]), light = ReadSheet((*records)[13005]),
       strong = ReadSheet((*records)[13006]);
  ASSERT_TRUE(normal && light && strong);
  // Blank paper of the two of spades, between its two pips.
  const int x = 108 + 30, y = 100;
  EXPECT_EQ(normal->Get(x, y), 0xFFFFFFu);
  EXPECT_LT(Brightness(light->Get(x, y)), Brightness(normal->Get(x, y)));
  EXPECT_LT(Brightness(strong->Get(x, y)), Brightness(light->Get(x, y)));
}

}  // namespace
