#pragma once

#include <unistd.h>

namespace velmo {

// Owns a POSIX file descriptor and closes it when it goes out of scope; a
// negative value (a failed open) owns nothing.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace velmo
