// FbxStatus: the result of an SDK call that can fail, with the reason as text, and the
// warnings an import collects while it repairs an inconsistent file.
#pragma once

#include <string>
#include <vector>

class FbxStatus {
  public:
    enum EStatusCode {
        eSuccess = 0,
        eFailure,
        eInsufficientMemory,
        eInvalidParameter,
        eIndexOutOfRange,
        ePasswordError,
        eInvalidFileVersion,
        eInvalidFile,
        eSceneCheckFail
    };

    FbxStatus() = default;
    explicit FbxStatus(EStatusCode code, const char* message = nullptr) { SetCode(code, message); }

    EStatusCode GetCode() const { return code_; }
    bool Error() const { return code_ != eSuccess; }
    operator bool() const { return code_ == eSuccess; }
    void Clear() {
        code_ = eSuccess;
        message_.clear();
        warnings_.clear();
        unlisted_ = 0;
    }
    void SetCode(EStatusCode code, const char* message = nullptr) {
        code_ = code;
        message_ = message ? message : "";
    }
    // The reason of the last failure, "Success" when there is none.
    const char* GetErrorString() const {
        if (code_ == eSuccess) return "Success";
        return message_.empty() ? "Failure" : message_.c_str();
    }

    // Repairs made while reading; the import still succeeded. A hostile file may need
    // repairs without end: past `max_warnings`, one last line counts the ones not kept.
    static constexpr size_t max_warnings = 1000;
    void AddWarning(const std::string& text) {
        if (warnings_.size() < max_warnings) {
            warnings_.push_back(text);
            return;
        }
        ++unlisted_;
        std::string line = std::to_string(unlisted_) + " more warning(s) not listed";
        if (warnings_.size() == max_warnings)
            warnings_.push_back(std::move(line));
        else
            warnings_.back() = std::move(line);
    }
    const std::vector<std::string>& GetWarnings() const { return warnings_; }

  private:
    EStatusCode code_ = eSuccess;
    std::string message_;
    std::vector<std::string> warnings_;
    size_t unlisted_ = 0;
};
