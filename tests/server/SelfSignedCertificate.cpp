#include "SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace rankd::test {
namespace {

template <auto Free> struct Deleter {
    template <typename T> void operator()(T* object) const { Free(object); }
};
using KeyHandle = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertificateHandle = std::unique_ptr<X509, Deleter<X509_free>>;
using ExtensionHandle = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;
using FileHandle = std::unique_ptr<FILE, Deleter<std::fclose>>;

bool addLoopbackName(X509* certificate)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate here, as it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // Clients that connect to an IP address look for it among the subject alternative names, as an
    // IP entry and not a DNS one.
    const ExtensionHandle names(
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, const_cast<char*>("IP:127.0.0.1")));
    return names && X509_add_ext(certificate, names.get(), -1) == 1;
}

} // namespace

bool writeSelfSignedCertificate(const std::filesystem::path& certificatePath, const std::filesystem::path& keyPath)
{
    const KeyHandle key(EVP_EC_gen("P-256"));
    const CertificateHandle certificate(X509_new());
    if (!key || !certificate) {
        return false;
    }
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Validity begins a minute in the past, so a slightly slow clock still accepts the
    // certificate, and ends 24 hours from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    // X509_sign returns the signature's length, so 0 is its failure value.
    if (!addLoopbackName(certificate.get()) || X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0) {
        return false;
    }
    const FileHandle certificateFile(std::fopen(certificatePath.c_str(), "w"));
    const FileHandle keyFile(std::fopen(keyPath.c_str(), "w"));
    return certificateFile && keyFile && PEM_write_X509(certificateFile.get(), certificate.get()) == 1
        && PEM_write_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
}

} // namespace rankd::test
