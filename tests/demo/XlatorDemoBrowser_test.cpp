// The report of the shipped drawing in a real browser: headless Chromium
// (GYR_TEST_CHROMIUM, else chromium on PATH) loads it without a console
// message, its page holds the drawing, and its screenshot shows the refused
// geometry in red where the drawing has it and nowhere else. Skipped, saying
// why, without a browser or without libpng to read the screenshot.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "GYRTestSupport.h"
#include "XlatorDemoTestSupport.h"

#if XLATOR_DEMO_HAVE_PNG
#include <png.h>
#endif

namespace {

using namespace demotest;

// The browser to run: $GYR_TEST_CHROMIUM, else chromium found on PATH; "" for none.
std::string Chromium() {
  if (const char* given = std::getenv("GYR_TEST_CHROMIUM")) return given;
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  for (std::size_t at = 0; at <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', at), folders.size());
    const std::string candidate = folders.substr(at, end - at) + "/chromium";
    if (end > at && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return {};
}

struct Browser {
  int status = -1;
  std::string out, err;
};

// Runs the browser headless on page with extra arguments, its profile, home
// and caches in dir.
Browser RunBrowser(const std::string& chromium, const gyrtest::TempDir& dir, const std::string& page,
                   const std::string& extra) {
  const std::string profile = dir.file("profile");
  std::string flags = "--headless --disable-gpu --no-first-run --disable-background-networking "
                      "--disable-component-update --disable-sync --user-data-dir=" +
                      Quoted(profile);
  // The sandbox does not start as root; nowhere else is it left out.
  if (::geteuid() == 0) flags += " --no-sandbox";
  const std::string out = dir.file("browser.out"), err = dir.file("browser.err");
  const std::string command = "HOME=" + Quoted(dir.str()) + " XDG_CONFIG_HOME=" + Quoted(profile) +
                              " XDG_CACHE_HOME=" + Quoted(profile) + " timeout -k 5 120 " + Quoted(chromium) +
                              " " + flags + " " + extra + " " + Quoted("file://" + page) + " >" +
                              Quoted(out) + " 2>" + Quoted(err) + " </dev/null";
  Browser b;
  const int status = std::system(command.c_str());
  b.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  b.out = gyrtest::ReadFile(out);
  b.err = gyrtest::ReadFile(err);
  return b;
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[3 * (static_cast<std::size_t>(y) * width + x)]; }
};

bool ReadPng(const std::string& path, Image& image) {
#if XLATOR_DEMO_HAVE_PNG
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
#else
  (void)path;
  (void)image;
  return false;
#endif
}

bool IsRed(const unsigned char* p) {
  return p[0] > 180 && p[1] < 90 && p[2] < 90;
}

TEST(XlatorDemoBrowser, TheShippedDrawingsReportShowsTheRefusedLineInRedWhereItIs) {
  if (!XLATOR_DEMO_HAVE_PNG) GTEST_SKIP() << "libpng (libpng-dev) is not there to read the screenshot";
  const std::string chromium = Chromium();
  if (chromium.empty()) GTEST_SKIP() << "no chromium on PATH and GYR_TEST_CHROMIUM unset";
  gyrtest::TempDir dir;
  const DemoRun run = RunDemo(
      "--report " + Quoted(dir.file("report")) + " " + Quoted(XLATOR_DEMO_DATA "/sample.dxf"), dir.str());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string page = dir.file("report/index.html");

  // Loaded whole and without a console message (a script, a blocked load or a parse error would log one).
  const Browser dom = RunBrowser(chromium, dir, page, "--enable-logging=stderr --v=0 --dump-dom");
  ASSERT_EQ(dom.status, 0) << dom.err;
  EXPECT_NE(dom.out.find("<h1>xlator_demo report</h1>"), std::string::npos) << dom.out;
  EXPECT_NE(dom.out.find("<svg class=\"drawing\""), std::string::npos);
  EXPECT_NE(dom.out.find("<title>LINE k278 layer Broken, refused by the modeler</title>"), std::string::npos);
  EXPECT_EQ(dom.err.find(":CONSOLE"), std::string::npos) << dom.err;

  const std::string shot = dir.file("shot.png");
  const Browser screen = RunBrowser(chromium, dir, page,
                                    "--hide-scrollbars --force-device-scale-factor=1 --window-size=1000,1400 "
                                    "--screenshot=" +
                                        Quoted(shot));
  ASSERT_EQ(screen.status, 0) << screen.err;
  Image image;
  ASSERT_TRUE(ReadPng(shot, image)) << screen.err;

  // The drawing's box is where its own background is (#fafaf2, a colour no grey text's edge gives).
  int left = image.width, right = -1, top = image.height, bottom = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = image.At(x, y);
      if (p[0] == 250 && p[1] == 250 && p[2] == 242) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  ASSERT_GT(right - left, 100) << "no drawing on the screenshot";
  ASSERT_GT(bottom - top, 50);
  // The page's own view box maps the world onto that box.
  const std::string html = gyrtest::ReadFile(page);
  double vx = 0, vy = 0, vw = 0, vh = 0;
  ASSERT_EQ(
      std::sscanf(html.c_str() + html.find("viewBox=\""), "viewBox=\"%lf %lf %lf %lf", &vx, &vy, &vw, &vh),
      4);
  const double scale = (right - left + 1) / vw;
  EXPECT_NEAR((bottom - top + 1) / vh, scale, 0.02 * scale);
  const auto pixelOf = [&](double x, double y, int& px, int& py) {
    px = left + static_cast<int>(std::lround((x - vx) * scale));
    py = top + static_cast<int>(std::lround((-y - vy) * scale));
  };
  // The line of length zero at (170, 10): red there and only there.
  int rx = 0, ry = 0;
  pixelOf(170, 10, rx, ry);
  EXPECT_TRUE(IsRed(image.At(rx, ry))) << rx << "," << ry;
  int reds = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (IsRed(image.At(x, y))) {
        ++reds;
        EXPECT_LE(std::hypot(x - rx, y - ry), 8.0) << "red at " << x << "," << y;
      }
  EXPECT_GT(reds, 20);
  // The outline's bottom line runs blue through (50, 0).
  int bx = 0, by = 0;
  pixelOf(50, 0, bx, by);
  bool blue = false;
  for (int dy = -2; dy <= 2; ++dy) {
    const unsigned char* p = image.At(bx, by + dy);
    blue = blue || (p[2] > 100 && p[0] < 120);
  }
  EXPECT_TRUE(blue) << bx << "," << by;
}

} // namespace
