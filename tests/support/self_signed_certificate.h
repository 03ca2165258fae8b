#pragma once
// A throw-away TLS identity for 127.0.0.1, made fresh in a temporary
// directory: an EC P-256 key and a self-signed certificate whose only
// subject alternative name is the IP address 127.0.0.1. Used by the HTTPS
// loopback server; the certificate file can be handed to a client as its
// only trusted authority.
#include <string>

namespace bwtest {

class SelfSignedCertificate {
public:
    SelfSignedCertificate();
    ~SelfSignedCertificate();
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    bool valid() const { return valid_; }
    // PEM files.
    const std::string& certificateFile() const { return certificateFile_; }
    const std::string& keyFile() const { return keyFile_; }

private:
    std::string dir_;
    std::string certificateFile_;
    std::string keyFile_;
    bool valid_ = false;
};

}  // namespace bwtest
