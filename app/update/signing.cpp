// Ed25519 signing and checking through libsodium.

#include "app/update/signing.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace vadrel::app {
namespace {

Status Init() {
  if (sodium_init() < 0) return Status::IOError("libsodium no pudo iniciarse");
  return Status::Ok();
}

Status ReadAll(FileSystem& fs, const std::string& path, std::string* bytes) {
  std::unique_ptr<File> file;
  Status st = fs.Open(path, OpenMode::kReadOnly, &file);
  if (st.IsNotFound()) return Status::NotFound("Falta el archivo " + path);
  VADREL_RETURN_IF_ERROR(st);
  uint64_t size = 0;
  VADREL_RETURN_IF_ERROR(file->Size(&size));
  if (size > (1ull << 31)) return Status::InvalidArgument(path + ": demasiado grande");
  bytes->resize(size);
  return file->ReadExact(0, size, bytes->data());
}

// The secret key never exists with wider permissions, not even for a moment.
Status WritePrivateFile(FileSystem& fs, const std::string& path, const unsigned char* data, size_t n) {
  const std::string temp = TempPathBeside(path);
  ::unlink(temp.c_str());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Status::IOError(temp + ": " + std::strerror(errno));
  size_t done = 0;
  Status st;
  while (done < n && st.ok()) {
    ssize_t w = ::write(fd, data + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) st = Status::IOError(temp + ": " + std::strerror(errno));
    else done += static_cast<size_t>(w);
  }
  if (st.ok() && ::fsync(fd) != 0) st = Status::IOError(temp + ": " + std::strerror(errno));
  ::close(fd);
  if (st.ok()) st = RenameDurably(fs, temp, path);
  if (!st.ok()) ::unlink(temp.c_str());
  return st;
}

}  // namespace

Status WriteKeyPair(FileSystem& fs, const std::string& public_path, const std::string& secret_path) {
  VADREL_RETURN_IF_ERROR(Init());
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  Status st = WritePrivateFile(fs, secret_path, sk, sizeof sk);
  sodium_memzero(sk, sizeof sk);
  VADREL_RETURN_IF_ERROR(st);
  return ReplaceFile(fs, public_path, std::string_view(reinterpret_cast<const char*>(pk), sizeof pk));
}

Status SignFile(FileSystem& fs, const std::string& path, const std::string& secret_path) {
  VADREL_RETURN_IF_ERROR(Init());
  std::string sk, data;
  VADREL_RETURN_IF_ERROR(ReadAll(fs, secret_path, &sk));
  if (sk.size() != crypto_sign_SECRETKEYBYTES) {
    return Status::Corruption(secret_path + ": no es una clave secreta (" + std::to_string(sk.size()) + " bytes, se esperan " +
                              std::to_string(crypto_sign_SECRETKEYBYTES) + ")");
  }
  VADREL_RETURN_IF_ERROR(ReadAll(fs, path, &data));
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                       reinterpret_cast<const unsigned char*>(sk.data()));
  sodium_memzero(sk.data(), sk.size());
  return ReplaceFile(fs, path + kSignatureSuffix, std::string_view(reinterpret_cast<const char*>(sig), sizeof sig));
}

Status VerifyFile(FileSystem& fs, const std::string& path, const std::string& signature_path,
                  const std::string& public_path) {
  VADREL_RETURN_IF_ERROR(Init());
  std::string pk, sig, data;
  VADREL_RETURN_IF_ERROR(ReadAll(fs, public_path, &pk));
  if (pk.size() != crypto_sign_PUBLICKEYBYTES) {
    return Status::Corruption(public_path + ": no es una clave publica (" + std::to_string(pk.size()) + " bytes, se esperan " +
                              std::to_string(crypto_sign_PUBLICKEYBYTES) + ")");
  }
  VADREL_RETURN_IF_ERROR(ReadAll(fs, signature_path, &sig));
  if (sig.size() != crypto_sign_BYTES) {
    return Status::Corruption(signature_path + ": no es una firma (" + std::to_string(sig.size()) + " bytes, se esperan " +
                              std::to_string(crypto_sign_BYTES) + ")");
  }
  VADREL_RETURN_IF_ERROR(ReadAll(fs, path, &data));
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.data()),
                                  reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                                  reinterpret_cast<const unsigned char*>(pk.data())) != 0) {
    return Status::Corruption(path + ": la firma " + signature_path + " no corresponde a la clave " + public_path);
  }
  return Status::Ok();
}

}  // namespace vadrel::app
