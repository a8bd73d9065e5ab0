// How soon the assistant's window answers while its browser starts, loads, is killed or hangs:
// a message to Form1 every 20 ms (SendMessageTimeout, as another program's would wait), its
// answer time kept per phase of the run. The phase is the text of a file that the driving
// script rewrites (bench/pricetool_answer_bench.sh); at the phase "login" the seller's click
// on "地址:(D)" is given to the window, and in a phase whose name holds "pointer moving" the
// pointer moves over the page: mouse moves to the page's area, as fast as a hand gives them
// (50 between two samples), each of which the window passes on to the browser. It ends when the
// stop file appears and prints, per phase and over the whole run, the samples, the 99th percentile
// and the largest answer time.
//   form1_answer_bench.exe PHASE_FILE STOP_FILE
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr DWORD kIntervalMs = 20;
constexpr DWORD kAnswerLimitMs = 120000;  // a hung window's message is given up after this
constexpr DWORD kFindWindowMs = 120000;
constexpr int kCommand1Id = 101;  // "地址:(D)"
constexpr int kMovesPerSample = 50;

std::string ReadPhase(const char* file) {
  std::ifstream in(file);
  std::string phase;
  std::getline(in, phase);
  return phase;
}

bool Exists(const char* file) { return GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES; }

double Percentile(std::vector<double> samples, double share) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const size_t at = std::min(samples.size() - 1, static_cast<size_t>(share * samples.size()));
  return samples[at];
}

void Print(const std::string& phase, const std::vector<double>& samples) {
  const double largest = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
  std::printf("Form1 answers, %-28s %6zu messages, 99th percentile %8.1f ms, largest %8.1f ms\n",
              (phase + ":").c_str(), samples.size(), Percentile(samples, 0.99), largest);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: form1_answer_bench PHASE_FILE STOP_FILE\n");
    return 2;
  }
  const char* phaseFile = argv[1];
  const char* stopFile = argv[2];
  HWND form = nullptr;
  for (DWORD waited = 0; !form && waited < kFindWindowMs; waited += kIntervalMs) {
    form = FindWindowW(L"SszForm1", nullptr);
    if (!form) Sleep(kIntervalMs);
  }
  if (!form) {
    std::fprintf(stderr, "no Form1 window\n");
    return 1;
  }
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<std::string> order;
  std::map<std::string, std::vector<double>> byPhase;
  std::vector<double> all;
  std::string lastPhase;
  int moves = 0;
  while (!Exists(stopFile) && IsWindow(form)) {
    // (A file read while the script rewrites it may be empty: the phase goes on.)
    std::string phase = ReadPhase(phaseFile);
    if (phase.empty()) phase = lastPhase;
    if (phase != lastPhase) {
      if (phase == "login") PostMessageW(GetDlgItem(form, kCommand1Id), BM_CLICK, 0, 0);
      if (!byPhase.count(phase)) order.push_back(phase);
      lastPhase = phase;
    }
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    if (phase.find("pointer moving") != std::string::npos) {
      if (HWND page = FindWindowExW(form, nullptr, L"SszWebBrowser1", nullptr)) {
        for (int i = 0; i < kMovesPerSample; ++i) {
          const int x = 10 + (moves % 500), y = 10 + (moves / 500 % 300);
          ++moves;
          PostMessageW(page, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        }
      }
    }
    DWORD_PTR result = 0;
    SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerLimitMs, &result);
    QueryPerformanceCounter(&after);
    const double ms = 1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
                      static_cast<double>(frequency.QuadPart);
    byPhase[phase].push_back(ms);
    all.push_back(ms);
    Sleep(kIntervalMs);
  }
  for (const std::string& phase : order) Print(phase, byPhase[phase]);
  Print("the whole run", all);
  return 0;
}
