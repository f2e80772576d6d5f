// HTTP and HTTPS transfers through libcurl: no hand-written protocol code.

#include "app/update/download.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace vadrel::app {
namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  std::string* body;
  uint64_t max_bytes;
  const std::function<void(uint64_t)>* after_bytes;
  bool too_big = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  Sink* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  if (sink->body->size() + n > sink->max_bytes) {
    sink->too_big = true;
    return 0;  // stops the transfer
  }
  sink->body->append(data, n);
  return n;
}

// Called by libcurl about once a second while waiting as well as after each
// piece, so the meter moves and the window repaints even with no bytes.
int Report(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  Sink* sink = static_cast<Sink*>(user);
  if (*sink->after_bytes) (*sink->after_bytes)(sink->body->size());
  return 0;
}

class Handle {
 public:
  Handle() {
    GlobalInit();
    curl_ = curl_easy_init();
  }
  ~Handle() {
    if (curl_ != nullptr) curl_easy_cleanup(curl_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  CURL* get() const { return curl_; }

 private:
  CURL* curl_;
};

void SetCommon(CURL* c, const std::string& url, const DownloadLimits& limits, char* error_buffer) {
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connect_seconds);
  if (limits.total_seconds > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.total_seconds);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.stall_seconds);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "vadrel-actualizacion");
  // https certificates are always verified; an office behind its own
  // certificate authority names its file here instead of the system's.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (const char* ca = std::getenv("VADREL_CA_FILE"); ca != nullptr && ca[0] != '\0') {
    curl_easy_setopt(c, CURLOPT_CAINFO, ca);
  }
}

std::string Reason(CURLcode code, const char* error_buffer) {
  std::string text = error_buffer[0] != '\0' ? error_buffer : curl_easy_strerror(code);
  return text;
}

}  // namespace

DownloadLimits StartCheckLimits() {
  DownloadLimits limits;
  limits.connect_seconds = 3;
  limits.total_seconds = 5;
  limits.stall_seconds = 5;
  limits.max_bytes = 64u << 10;
  return limits;
}

std::string ServerFileUrl(const std::string& base, const std::string& name) {
  std::string url = base;
  while (!url.empty() && url.back() == ' ') url.pop_back();
  std::string head = url.substr(0, 4);
  for (char& ch : head) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (head != "HTTP") url = "http://" + url;
  return url + "/" + name;
}

uint64_t AnnouncedFileSize(const std::string& url, const DownloadLimits& limits) {
  Handle h;
  if (h.get() == nullptr) return 0;
  char error_buffer[CURL_ERROR_SIZE] = {0};
  SetCommon(h.get(), url, limits, error_buffer);
  curl_easy_setopt(h.get(), CURLOPT_NOBODY, 1L);
  // The size request is bounded on its own: it is only a question.
  long total = limits.total_seconds > 0 ? limits.total_seconds : limits.connect_seconds + limits.stall_seconds;
  curl_easy_setopt(h.get(), CURLOPT_TIMEOUT, total);
  if (curl_easy_perform(h.get()) != CURLE_OK) return 0;
  long status = 0;
  curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) return 0;
  curl_off_t length = -1;
  if (curl_easy_getinfo(h.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) return 0;
  return static_cast<uint64_t>(length);
}

Status DownloadToString(const std::string& url, const DownloadLimits& limits, std::string* body,
                        const std::function<void(uint64_t)>& after_bytes) {
  body->clear();
  Handle h;
  if (h.get() == nullptr) return Status::IOError(url + ": no pudo prepararse la descarga");
  char error_buffer[CURL_ERROR_SIZE] = {0};
  SetCommon(h.get(), url, limits, error_buffer);
  Sink sink{body, limits.max_bytes, &after_bytes};
  curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h.get(), CURLOPT_XFERINFOFUNCTION, Report);
  curl_easy_setopt(h.get(), CURLOPT_XFERINFODATA, &sink);
  curl_easy_setopt(h.get(), CURLOPT_NOPROGRESS, 0L);
  if (after_bytes) after_bytes(0);
  CURLcode code = curl_easy_perform(h.get());
  if (sink.too_big) {
    body->clear();
    return Status::IOError(url + ": el archivo excede " + std::to_string(limits.max_bytes) + " bytes");
  }
  if (code != CURLE_OK) {
    body->clear();
    return Status::IOError(url + ": " + Reason(code, error_buffer));
  }
  long status = 0;
  curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    body->clear();
    return Status::IOError(url + ": el servidor respondio " + std::to_string(status));
  }
  return Status::Ok();
}

Status DownloadToFile(FileSystem& fs, const std::string& url, const std::string& local_file,
                      const DownloadLimits& limits, const std::function<void(uint64_t)>& after_bytes) {
  std::string body;
  VADREL_RETURN_IF_ERROR(DownloadToString(url, limits, &body, after_bytes));
  return ReplaceFile(fs, local_file, body);
}

}  // namespace vadrel::app
