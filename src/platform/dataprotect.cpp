#include "platform/dataprotect.h"

#include "platform/errorstep.h"
#include "platform/registry.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vxa {
namespace {

const QLatin1String kPrefix("vxadp1:");
// Binds the ciphertext to this form, so a later form cannot be confused with it.
const QByteArray kAssociatedData("vxadp1");
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

[[noreturn]] void failProtection(const QString& why) {
  throw RuntimeError(errnum::kInvalidCall, QStringLiteral("Unable to protect the password: ") + why);
}

std::optional<QByteArray> readKey(const QString& path) {
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  if (!file.open(QIODevice::ReadOnly)) failProtection(QStringLiteral("cannot read ") + path);
  QByteArray key = file.readAll();
  if (key.size() != kKeyBytes) failProtection(QStringLiteral("the key file is damaged: ") + path);
  return key;
}

// Written under a temporary name and linked into place, so another process
// never sees half a key; when two create it at once, the first one wins and
// both use it.
QByteArray createKey(const QString& path) {
  QByteArray key(kKeyBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyBytes) != 1) failProtection(QStringLiteral("no random numbers"));
  QByteArray finalName = QFile::encodeName(path);
  QByteArray tempName = finalName + ".XXXXXX";
  int fd = ::mkstemp(tempName.data());  // mode 0600
  if (fd < 0) failProtection(QStringLiteral("cannot create ") + path);
  bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, key.constData(), kKeyBytes) == kKeyBytes && ::fsync(fd) == 0;
  ::close(fd);
  int linked = written ? ::link(tempName.constData(), finalName.constData()) : -1;
  int linkError = errno;
  ::unlink(tempName.constData());
  if (linked == 0) return key;
  if (written && linkError == EEXIST) {
    if (auto existing = readKey(path)) return *existing;
  }
  failProtection(QStringLiteral("cannot create ") + path);
}

struct CipherContext {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

auto bytes(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }
auto bytes(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }

}  // namespace

QString dataProtectionKeyPath() { return registry::storeFolder() + QStringLiteral("/dataprotect.key"); }

bool isProtected(const QString& text) { return text.startsWith(kPrefix); }

QString protectText(const QString& secret) {
  QString path = dataProtectionKeyPath();
  auto existing = readKey(path);
  QByteArray key = existing ? *existing : createKey(path);
  QByteArray plain = secret.toUtf8();
  QByteArray nonce(kNonceBytes, '\0');
  if (RAND_bytes(bytes(nonce), kNonceBytes) != 1) failProtection(QStringLiteral("no random numbers"));
  QByteArray cipher(plain.size() + kTagBytes, '\0');
  CipherContext c;
  int length = 0, tail = 0;
  bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) == 1 &&
            EVP_EncryptUpdate(c.ctx, nullptr, &length, bytes(kAssociatedData), static_cast<int>(kAssociatedData.size())) == 1 &&
            EVP_EncryptUpdate(c.ctx, bytes(cipher), &length, bytes(plain), static_cast<int>(plain.size())) == 1 &&
            EVP_EncryptFinal_ex(c.ctx, bytes(cipher) + length, &tail) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, bytes(cipher) + plain.size()) == 1;
  if (!ok) failProtection(QStringLiteral("encryption failed"));
  return kPrefix + QString::fromLatin1((nonce + cipher).toBase64());
}

std::optional<QString> unprotectText(const QString& text) {
  if (!isProtected(text)) return std::nullopt;
  auto decoded = QByteArray::fromBase64Encoding(text.mid(kPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.size() < kNonceBytes + kTagBytes) return std::nullopt;
  std::optional<QByteArray> key;
  try {
    key = readKey(dataProtectionKeyPath());
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!key) return std::nullopt;
  const QByteArray& all = decoded.decoded;
  QByteArray nonce = all.left(kNonceBytes);
  QByteArray cipher = all.mid(kNonceBytes, all.size() - kNonceBytes - kTagBytes);
  QByteArray tag = all.right(kTagBytes);
  QByteArray plain(cipher.size(), '\0');
  CipherContext c;
  int length = 0, tail = 0;
  bool ok = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, bytes(*key), bytes(nonce)) == 1 &&
            EVP_DecryptUpdate(c.ctx, nullptr, &length, bytes(kAssociatedData), static_cast<int>(kAssociatedData.size())) == 1 &&
            EVP_DecryptUpdate(c.ctx, bytes(plain), &length, bytes(cipher), static_cast<int>(cipher.size())) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, bytes(tag)) == 1 &&
            EVP_DecryptFinal_ex(c.ctx, bytes(plain) + length, &tail) == 1;
  if (!ok) return std::nullopt;
  return QString::fromUtf8(plain);
}

}  // namespace vxa
