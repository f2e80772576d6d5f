// Fetching files from the update server over HTTP or HTTPS (libcurl).
// https certificates are verified against the system's authorities, or
// against the file named by the environment variable VADREL_CA_FILE.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/base/file_system.h"
#include "core/base/status.h"

namespace vadrel::app {

// How long a transfer may wait. Every wait is bounded: a server that
// accepts and never answers, or stops half-way, fails the transfer.
struct DownloadLimits {
  long connect_seconds = 5;  // to open the connection
  long total_seconds = 0;    // the whole transfer; 0 = no limit of its own
  long stall_seconds = 20;   // with no byte received for this long, it fails
  uint64_t max_bytes = 256u << 20;  // a larger body is refused
};

// The limits of the check at start: the whole of it takes a few seconds.
DownloadLimits StartCheckLimits();

// GET_FILE_SIZE: the size the server announces for the file (a HEAD
// request), 0 when it announces none, cannot be reached, answers with a
// status other than success, or does not answer within the limits.
uint64_t AnnouncedFileSize(const std::string& url, const DownloadLimits& limits);

// WFSAVEURL: fetches the URL. The body is kept only when the server answers
// with a success status (2xx) and the transfer completes; then it is given
// to the local file whole (written beside it and renamed over it), so a
// failed download leaves the file as it was. after_bytes(n) is called
// with the bytes received so far before the transfer, as pieces arrive and
// about once a second while it waits (so a window can repaint).
// Failures (IOError) say what went wrong: host, status, time-out.
Status DownloadToFile(FileSystem& fs, const std::string& url, const std::string& local_file,
                      const DownloadLimits& limits, const std::function<void(uint64_t)>& after_bytes = nullptr);

// The same into memory.
Status DownloadToString(const std::string& url, const DownloadLimits& limits, std::string* body,
                        const std::function<void(uint64_t)>& after_bytes = nullptr);

// The URL of a server file: base + "/" + name; a base without a scheme
// gets "http://" in front.
std::string ServerFileUrl(const std::string& base, const std::string& name);

}  // namespace vadrel::app
