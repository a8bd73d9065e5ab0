/*
 * Helpers for the tests that need a browser or a file. FindChromium picks the Chromium program to
 * run. RenderListInChromium has that program load the simulator's rendered-text control page for
 * the order list and dump its DOM. It then cuts out the text of the pre element with id
 * "rendered", decodes its entities, and gives its lines CR LF ends. ReadFile reads a whole file as
 * bytes.
 */
#include "rendered_list.h"

#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "pages.h"
#include "temporary_folder.h"

namespace marketsim::testing {

namespace {

// The entities a serialised text node can hold.
std::string DecodeTextEntities(std::string_view html) {
  const std::pair<std::string_view, std::string_view> entities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", "\xC2\xA0"}};
  std::string text;
  // Scans left to right and takes the first entity that matches at each position. "&amp;lt;" gives
  // "&lt;", because the scan moves past each decoded entity. "&nbsp;" becomes the two-byte UTF-8
  // no-break space.
  for (size_t i = 0; i < html.size();) {
    bool decoded = false;
    for (const auto& [entity, character] : entities) {
      if (html.substr(i, entity.size()) == entity) {
        text += character;
        i += entity.size();
        decoded = true;
        break;
      }
    }
    if (!decoded) text += html[i++];
  }
  return text;
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Puts a CR before every LF, so "a\nb" gives "a\r\nb". A CR already present is left as it is.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

std::optional<std::string> FindChromium() {
  const char* configured = std::getenv("SSZ_CHROMIUM");
  // An empty SSZ_CHROMIUM counts as unset.
  const std::string program = configured && *configured ? configured : "/usr/bin/chromium";
  // Only an executable file is accepted.
  if (access(program.c_str(), X_OK) != 0) return std::nullopt;
  return program;
}

std::optional<std::string> RenderListInChromium(const std::string& chromium,
                                                const std::string& origin, std::string& error) {
  const TemporaryFolder profile;
  if (profile.path().empty()) {
    error = "no temporary folder for Chromium's profile";
    return std::nullopt;
  }
  // The list path is encoded as one query value of the rendered-text page.
  const std::string address = origin + "/control/rendered-text?path=" +
                              httplib::detail::encode_query_param(std::string(kListAddress));
  // As root Chromium runs only without its sandbox; the rest keeps it off the network.
  ChildProcess browser(
      {chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
       "--disable-background-networking", "--disable-component-update", "--disable-sync",
       "--user-data-dir=" + profile.path().string(), "--dump-dom", address},
      true);
  // The whole dump is read before waiting, as the output goes through a pipe that the browser
  // could fill if nobody read it.
  const std::string dump = browser.ReadAll();
  const int exitCode = browser.Wait();
  const std::string open = "<pre id=\"rendered\">";
  const size_t start = dump.find(open);
  // If start is npos, find from npos also gives npos, so both cases are handled by the check
  // below.
  const size_t end = dump.find("</pre>", start);
  if (exitCode != 0 || start == std::string::npos || end == std::string::npos) {
    error = "Chromium exited with " + std::to_string(exitCode) + " and dumped: " + dump;
    return std::nullopt;
  }
  return WithCrLf(DecodeTextEntities(
      std::string_view(dump).substr(start + open.size(), end - start - open.size())));
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  // Reading the buffer leaves the state of in unchanged, so only a file that could not be opened
  // gives nothing. An empty file gives an empty string.
  if (!in) return std::nullopt;
  return content.str();
}

}  // namespace marketsim::testing
