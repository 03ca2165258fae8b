/*
 * Makes a P-256 key and a certificate signed with that same key through OpenSSL, and writes both
 * as PEM files into a new temporary directory that the object owns. Failure is reported through
 * valid_, which turns true only once both files are written and closed, so valid() has to be
 * checked before the paths are used. The destructor removes the directory with its contents.
 */
#include "support/self_signed_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace bwtest {
namespace {

bool addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) return false;
    // The extension is copied into the certificate, so it is freed here whether or not adding
    // worked.
    bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

bool writePem(const std::string& path, bool (*write)(FILE*, void*), void* object) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = write(file, object);
    // fclose comes first so that the file is closed even after a failed write; a failing final
    // flush also counts as failure.
    return std::fclose(file) == 0 && ok;
}

}  // namespace

SelfSignedCertificate::SelfSignedCertificate() {
    char pattern[] = "/tmp/bw_tls_XXXXXX";
    // mkdtemp fills in the X's in place, hence the writable array. If it fails, dir_ stays empty
    // and the destructor has nothing to remove.
    if (!::mkdtemp(pattern)) return;
    dir_ = pattern;
    certificateFile_ = dir_ + "/certificate.pem";
    keyFile_ = dir_ + "/key.pem";

    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    bool ok = key && certificate;
    if (ok) {
        // Versions count from zero: 2 means X.509 v3, which extensions need.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                                   -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        // Signing comes last because the signature covers the names, dates, key and extensions set
        // before it.
        ok = addExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1") &&
             addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE") &&
             addExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
             X509_sign(certificate, key, EVP_sha256()) > 0;
    }
    if (ok) {
        ok = writePem(certificateFile_,
                      [](FILE* f, void* c) { return PEM_write_X509(f, static_cast<X509*>(c)) == 1; }, certificate) &&
             writePem(keyFile_,
                      [](FILE* f, void* k) {
                          return PEM_write_PrivateKey(f, static_cast<EVP_PKEY*>(k), nullptr, nullptr, 0, nullptr,
                                                      nullptr) == 1;
                      },
                      key);
    }
    // Both free functions accept null, so this also serves when only one object was created.
    X509_free(certificate);
    EVP_PKEY_free(key);
    valid_ = ok;
}

SelfSignedCertificate::~SelfSignedCertificate() {
    if (dir_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

}  // namespace bwtest
