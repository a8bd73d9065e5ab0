#include "base/diagnostic_log.h"

#include <atomic>

namespace ssz {
namespace {

class SilentLog final : public DiagnosticLog {
 public:
  void Note(std::string_view) override {}
  void Failure(std::string_view, std::string_view) override {}
};

SilentLog silent;
std::atomic<DiagnosticLog*> installed{nullptr};

}  // namespace

DiagnosticLog& Diagnostics() {
  DiagnosticLog* log = installed.load(std::memory_order_acquire);
  return log ? *log : silent;
}

void InstallDiagnostics(DiagnosticLog* log) { installed.store(log, std::memory_order_release); }

}  // namespace ssz
