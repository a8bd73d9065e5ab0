// Build-time generator of the files that ship beside relayhost.exe: the program icons
// (relayhost.ico, and 改价's with the menu's price tag, from the same drawing code as the
// window) and the four sounds (as WAV tones, which the build encodes to MP3), plus
// PNG-ready previews of the skin for people.
//   skingen icon FILE.ico
//   skingen price-icon FILE.ico
//   skingen sound NAME FILE.wav      (NAME: start, unlock, Move, goodbye)
//   skingen preview FOLDER DPI       (PAM pictures of the skin, for a look)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ui/bgwin_layout.h"
#include "ui/menu.h"
#include "ui/skin/skin_art.h"

namespace {

using ssz::skin::Canvas;

// The menu entry "改 价", whose icon 改价.exe carries.
int PriceToolEntry() {
  for (const ssz::MenuEntry& entry : ssz::MenuEntries())
    if (entry.action == ssz::MenuAction::kPriceTool) return entry.index;
  return 0;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// One icon image: a bottom-up 32-bit DIB (straight alpha) and an all-zero AND mask.
std::vector<uint8_t> IconImage(const Canvas& c) {
  std::vector<uint8_t> out;
  const int n = c.width();
  Put32(out, 40);
  Put32(out, n);
  Put32(out, n * 2);
  Put16(out, 1);
  Put16(out, 32);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  for (int y = n - 1; y >= 0; --y) {
    for (int x = 0; x < n; ++x) {
      const uint32_t p = c.At(x, y);
      const uint32_t a = p >> 24;
      auto un = [&](uint32_t v) { return a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0; };
      out.push_back(static_cast<uint8_t>(un(p & 0xff)));
      out.push_back(static_cast<uint8_t>(un((p >> 8) & 0xff)));
      out.push_back(static_cast<uint8_t>(un((p >> 16) & 0xff)));
      out.push_back(static_cast<uint8_t>(a));
    }
  }
  const int maskRow = ((n + 31) / 32) * 4;
  out.insert(out.end(), static_cast<size_t>(maskRow) * n, 0);
  return out;
}

// relayhost's program icon, or 改价's: the price tag tile of the menu entry that starts it.
int WriteIcon(const std::string& path, bool priceTool) {
  const int sizes[] = {16, 24, 32, 48, 64, 128};
  std::vector<std::vector<uint8_t>> images;
  for (int s : sizes)
    images.push_back(IconImage(priceTool ? ssz::skin::PaintMenuIcon(PriceToolEntry(), s)
                                         : ssz::skin::PaintProgramIcon(s)));
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out.push_back(static_cast<uint8_t>(sizes[i] >= 256 ? 0 : sizes[i]));
    out.push_back(static_cast<uint8_t>(sizes[i] >= 256 ? 0 : sizes[i]));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<uint32_t>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  return WriteFile(path, out) ? 0 : 1;
}

// A tone: notes of (frequency Hz, milliseconds), each with a soft bell-like decay.
struct Note {
  double hz;
  int ms;
};

int WriteSound(const std::string& name, const std::string& path) {
  std::vector<Note> notes;
  if (name == "start")
    notes = {{523.25, 110}, {659.25, 110}, {783.99, 110}, {1046.5, 260}};
  else if (name == "unlock")
    notes = {{880.0, 60}, {1318.5, 120}};
  else if (name == "Move")
    notes = {{1174.7, 45}};
  else if (name == "goodbye")
    notes = {{783.99, 120}, {659.25, 120}, {523.25, 260}};
  else
    return 2;
  constexpr int kRate = 22050;
  std::vector<int16_t> samples;
  for (const Note& n : notes) {
    const int count = kRate * n.ms / 1000;
    for (int i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double attack = std::min(1.0, i / (kRate * 0.004));
      const double decay = std::exp(-t * 9.0);
      const double v =
          (std::sin(2 * M_PI * n.hz * t) + 0.25 * std::sin(4 * M_PI * n.hz * t)) / 1.25;
      samples.push_back(static_cast<int16_t>(v * attack * decay * 0.5 * 32767));
    }
  }
  std::vector<uint8_t> out;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, 1);
  Put32(out, kRate);
  Put32(out, kRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return WriteFile(path, out) ? 0 : 1;
}

bool WritePam(const std::string& path, const Canvas& c) {
  std::string header = "P7\nWIDTH " + std::to_string(c.width()) + "\nHEIGHT " +
                       std::to_string(c.height()) +
                       "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  std::vector<uint8_t> out(header.begin(), header.end());
  for (uint32_t p : c.pixels()) {
    const uint32_t a = p >> 24;
    auto un = [&](uint32_t v) { return a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0; };
    out.push_back(static_cast<uint8_t>(un((p >> 16) & 0xff)));
    out.push_back(static_cast<uint8_t>(un((p >> 8) & 0xff)));
    out.push_back(static_cast<uint8_t>(un(p & 0xff)));
    out.push_back(static_cast<uint8_t>(a));
  }
  return WriteFile(path, out);
}

int WritePreview(const std::string& folder, int dpi) {
  const int w = ssz::TwipsToPixels(ssz::kBgwinRect.width, dpi);
  const int h = ssz::TwipsToPixels(ssz::kBgwinRect.height, dpi);
  bool ok = WritePam(folder + "/background.pam", ssz::skin::PaintBackground(w, h, dpi));
  for (int p = 0; p < ssz::kPageCount; ++p)
    ok =
        WritePam(folder + "/page" + std::to_string(p) + ".pam", ssz::skin::PaintPage(p, dpi)) && ok;
  ok = WritePam(folder + "/lockpic.pam", ssz::skin::PaintLockpic(dpi)) && ok;
  ok = WritePam(folder + "/icon.pam", ssz::skin::PaintProgramIcon(256)) && ok;
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "icon") == 0) return WriteIcon(argv[2], false);
  if (argc == 3 && std::strcmp(argv[1], "price-icon") == 0) return WriteIcon(argv[2], true);
  if (argc == 4 && std::strcmp(argv[1], "sound") == 0) return WriteSound(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "preview") == 0)
    return WritePreview(argv[2], std::atoi(argv[3]));
  std::fprintf(stderr,
               "usage: skingen icon FILE | price-icon FILE | sound NAME FILE | preview FOLDER DPI\n");
  return 2;
}
