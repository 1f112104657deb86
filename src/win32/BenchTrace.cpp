/*
 * Decides from environment variables whether a trace exists at all, and writes its lines through C
 * stdio. The object owns the open file until its destructor closes it. Wake-ups and frames share
 * one flush time.
 */
#include "win32/BenchTrace.h"

#include "win32/WindowsApi.h"

#include <cinttypes>
#include <string>

namespace velmo::win32 {
namespace {

constexpr std::int64_t kFlushNs = 250'000'000;
constexpr std::int64_t kNsPerUs = 1'000;

std::wstring environmentValue(const wchar_t* name) {
    std::wstring value(MAX_PATH, L'\0');
    DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    // A value that fits gives its length without the terminator; one that does not gives the size
    // it needs, terminator included. Hence the second call with a larger buffer.
    if (length >= value.size()) {
        value.resize(length);
        length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    }
    // An unset variable gives length 0 and so an empty string, as does a value that grew between
    // the two calls.
    value.resize(length < value.size() ? length : 0);
    return value;
}

}  // namespace

std::unique_ptr<BenchTrace> BenchTrace::fromEnvironment() {
    const std::wstring path = environmentValue(L"VELMO_BENCH_TRACE");
    if (path.empty()) {
        return nullptr;
    }
    std::FILE* file = _wfopen(path.c_str(), L"w");
    return file != nullptr ? std::make_unique<BenchTrace>(file) : nullptr;
}

bool BenchTrace::pacingOff() {
    return environmentValue(L"VELMO_BENCH_PACING") == L"off";
}

BenchTrace::~BenchTrace() {
    std::fclose(file_);
}

void BenchTrace::rate(double framesPerSecond) {
    std::fprintf(file_, "rate %.3f\n", framesPerSecond);
    std::fflush(file_);
}

void BenchTrace::wake(std::int64_t qpcNs, std::optional<std::int64_t> dueMs, std::int64_t fromMs,
                      std::int64_t toMs) {
    // 1,234,567 ns is written as 1234.
    std::fprintf(file_, "w %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 "\n", qpcNs / kNsPerUs,
                 dueMs.value_or(-1), fromMs, toMs);
    flushBy(qpcNs);
}

void BenchTrace::frame(std::int64_t qpcNs) {
    std::fprintf(file_, "f %" PRId64 "\n", qpcNs / kNsPerUs);
    flushBy(qpcNs);
}

void BenchTrace::flushBy(std::int64_t qpcNs) {
    if (qpcNs - flushedNs_ >= kFlushNs) {
        std::fflush(file_);
        flushedNs_ = qpcNs;
    }
}

}  // namespace velmo::win32
