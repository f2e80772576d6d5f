// Signatures of program releases: Ed25519 detached signatures (libsodium).
// The maker signs "vadrel.zip" with the secret key; the program trusts the
// public key "actualizacion.pub" installed in its folder. Key files hold
// the raw key bytes (32 public, 64 secret); a signature file holds the
// 64 raw signature bytes.
#pragma once

#include <string>

#include "core/base/file_system.h"
#include "core/base/status.h"

namespace vadrel::app {

inline constexpr char kPublicKeyFile[] = "actualizacion.pub";
inline constexpr char kSignatureSuffix[] = ".sig";

// Writes a new key pair: the public key whole (ReplaceFile), the secret key
// created with mode 0600 (read and written by its owner only), beside its
// name and renamed over it.
Status WriteKeyPair(FileSystem& fs, const std::string& public_path, const std::string& secret_path);

// Writes path + ".sig", the signature of the file's bytes.
Status SignFile(FileSystem& fs, const std::string& path, const std::string& secret_path);

// Ok when signature_path holds a valid signature of the file's bytes by the
// key of public_path. A missing key or signature is NotFound, a malformed
// one or a signature that does not match is Corruption; each names the file.
Status VerifyFile(FileSystem& fs, const std::string& path, const std::string& signature_path,
                  const std::string& public_path);

}  // namespace vadrel::app
