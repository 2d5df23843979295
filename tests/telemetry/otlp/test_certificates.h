#pragma once

#include <memory>
#include <string>

namespace quibbet::test {

// A private certificate authority made in the test, so TLS can be checked
// without any certificate on disk or in the system trust store.
class TestCertificateAuthority {
public:
    explicit TestCertificateAuthority(const std::string& commonName);
    ~TestCertificateAuthority();

    std::string rootCertificatePem() const;

    struct ServerIdentity {
        std::string certificatePem;
        std::string privateKeyPem;
    };
    // A server certificate for the DNS name `hostName` (and 127.0.0.1).
    ServerIdentity issueServerCertificate(const std::string& hostName) const;

private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
};

} // namespace quibbet::test
