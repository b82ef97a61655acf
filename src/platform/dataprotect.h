#pragma once
// Protection of a secret at rest (the stored connection password): AES-256-GCM
// with a random key that belongs to the user alone, kept in the file
// "dataprotect.key" (mode 0600) in the per-user settings folder and created on
// first use. Only the same user on the same machine can read the secret back,
// and any change to the protected text is detected.
//
// The protected form is text fit for a registry string value:
// "vxadp1:" + base64(nonce | ciphertext | tag), so a reader can tell it from
// the older scrambled form.
#include <QString>
#include <optional>

namespace vxa {

bool isProtected(const QString& text);
// Throws RuntimeError when the key file cannot be made or read.
QString protectText(const QString& secret);
// nullopt for text that is not in the protected form, was changed, or was
// protected with another key.
std::optional<QString> unprotectText(const QString& text);
// The key file's path (in the per-user settings folder).
QString dataProtectionKeyPath();

}  // namespace vxa
