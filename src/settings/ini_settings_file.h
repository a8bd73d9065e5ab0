// SettingsFile over a private-profile implementation: section "option" of one file.
#pragma once

#include <functional>
#include <memory>

#include "settings/private_profile.h"
#include "settings/settings_file.h"

namespace ssz {

// Shown once per run when setup.ini cannot be written, instead of losing changes silently.
inline constexpr TextView kSettingsNotSaved =
    u"无法保存设置：程序文件夹中的 setup.ini 不能写入（文件或文件夹可能是只读的）。\r\n"
    u"本次运行中修改的设置将不会被保存，请检查后重新启动程序。";

class IniSettingsFile : public SettingsFile {
 public:
  IniSettingsFile(std::unique_ptr<PrivateProfile> profile, Text path)
      : profile_(std::move(profile)), path_(std::move(path)) {}

  Text Read(TextView key) override;
  bool Write(TextView key, TextView value) override;

  // Called at the first failed write of the run (and never again in that run).
  void OnFirstWriteFailure(std::function<void()> notify) { notify_ = std::move(notify); }
  const Text& path() const { return path_; }

 private:
  std::unique_ptr<PrivateProfile> profile_;
  Text path_;
  std::function<void()> notify_;
  bool failureReported_ = false;
};

}  // namespace ssz
