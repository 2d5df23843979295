/*
 * Builds P-256 keys and X.509 certificates in memory with OpenSSL and hands them out as PEM text.
 * The constructor makes a self-signed root and keeps its key; each server certificate then gets a
 * fresh key of its own and is signed with the root's. A certificate is filled in first and signed
 * last, because the signature covers the names, dates and extensions it holds at that moment. A
 * failure in a step passed to check() surfaces as std::runtime_error.
 */
#include "test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace quibbet::test {
namespace {

// One deleter with an overload per OpenSSL type, so the owning pointers release their objects even
// when check() throws halfway.
struct Free {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(X509* certificate) const { X509_free(certificate); }
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Free>;
using CertificatePtr = std::unique_ptr<X509, Free>;

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

KeyPtr newKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

// OpenSSL works out some values from the context: "hash" from the subject's public key,
// "keyid:always" from the issuer's key identifier. Both must therefore be in place before the
// call.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "extension");
    // The certificate takes its own copy, so the extension is still freed here; -1 appends it at
    // the end.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

CertificatePtr newCertificate(EVP_PKEY* subjectKey, const std::string& commonName, long serial) {
    CertificatePtr certificate(X509_new());
    check(certificate != nullptr, "allocation");
    // Versions are stored counting from zero: 2 means X.509 v3, the version that allows
    // extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    // Offsets are seconds from now: valid from one hour ago until 24 hours ahead, so a verifying
    // clock slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    X509_set_pubkey(certificate.get(), subjectKey);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    return certificate;
}

std::string pemOf(X509* certificate) {
    std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    check(PEM_write_bio_X509(bio.get(), certificate) == 1, "certificate PEM");
    char* data = nullptr;
    // data points into the BIO's own buffer, so the text is copied into the string before bio is
    // freed on return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

std::string pemOf(EVP_PKEY* key) {
    std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "key PEM");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

} // namespace

struct TestCertificateAuthority::Keys {
    KeyPtr key;
    CertificatePtr certificate;
};

TestCertificateAuthority::TestCertificateAuthority(const std::string& commonName)
    : keys_(std::make_unique<Keys>()) {
    keys_->key = newKey();
    keys_->certificate = newCertificate(keys_->key.get(), commonName, 1);
    X509* root = keys_->certificate.get();
    // Issuer and subject are the same name, which together with signing by its own key makes this
    // a self-signed root.
    X509_set_issuer_name(root, X509_get_subject_name(root));
    addExtension(root, root, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(root, root, NID_key_usage, "critical,keyCertSign,cRLSign");
    // Server certificates refer to this identifier in their authority key identifier; without it,
    // issuing them would fail.
    addExtension(root, root, NID_subject_key_identifier, "hash");
    check(X509_sign(root, keys_->key.get(), EVP_sha256()) > 0, "root signature");
}

TestCertificateAuthority::~TestCertificateAuthority() = default;

std::string TestCertificateAuthority::rootCertificatePem() const {
    return pemOf(keys_->certificate.get());
}

TestCertificateAuthority::ServerIdentity
TestCertificateAuthority::issueServerCertificate(const std::string& hostName) const {
    KeyPtr key = newKey();
    CertificatePtr certificate = newCertificate(key.get(), hostName, 2);
    X509* issuer = keys_->certificate.get();
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(issuer));
    addExtension(certificate.get(), issuer, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(certificate.get(), issuer, NID_ext_key_usage, "serverAuth");
    addExtension(certificate.get(), issuer, NID_authority_key_identifier, "keyid:always");
    addExtension(certificate.get(), issuer, NID_subject_alt_name,
                 ("DNS:" + hostName + ",IP:127.0.0.1").c_str());
    check(X509_sign(certificate.get(), keys_->key.get(), EVP_sha256()) > 0, "server signature");
    return {pemOf(certificate.get()), pemOf(key.get())};
}

} // namespace quibbet::test
