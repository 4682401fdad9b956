#pragma once

#include <QByteArray>

#include <openssl/types.h>

#include <chrono>

namespace ravelin {

// A fresh EC P-256 key with a self-signed X509 certificate for the loopback
// address: subject CN "127.0.0.1" (unless told otherwise), subjectAltName IP:127.0.0.1 and
// DNS:localhost, valid from one hour before `now` for 30 days. The object owns
// both OpenSSL handles and frees them when it goes; it can be moved, not copied.
// The handles can be given to httplib::SSLServer, which takes its own references.
class SelfSignedCertificate
{
public:
    // Throws std::runtime_error when OpenSSL cannot make the key or the certificate.
    // Another common name gives a certificate of another subject (for the same
    // address), as a second authority would have.
    [[nodiscard]] static SelfSignedCertificate create(std::chrono::system_clock::time_point now
                                                      = std::chrono::system_clock::now(),
                                                      const QByteArray &commonName = "127.0.0.1");

    SelfSignedCertificate(SelfSignedCertificate &&other) noexcept;
    SelfSignedCertificate &operator=(SelfSignedCertificate &&other) noexcept;
    SelfSignedCertificate(const SelfSignedCertificate &) = delete;
    SelfSignedCertificate &operator=(const SelfSignedCertificate &) = delete;
    ~SelfSignedCertificate();

    [[nodiscard]] X509 *certificate() const { return m_certificate; }
    [[nodiscard]] EVP_PKEY *privateKey() const { return m_privateKey; }

    // PEM forms ("-----BEGIN CERTIFICATE-----", "-----BEGIN PRIVATE KEY-----").
    [[nodiscard]] QByteArray certificatePem() const;
    [[nodiscard]] QByteArray privateKeyPem() const;
    // SHA-256 of the public key's SubjectPublicKeyInfo (DER): the key's pin.
    [[nodiscard]] QByteArray publicKeySha256() const;

private:
    SelfSignedCertificate(X509 *certificate, EVP_PKEY *privateKey);
    void release();

    X509 *m_certificate = nullptr;
    EVP_PKEY *m_privateKey = nullptr;
};

} // namespace ravelin
