#include "sign/certificate_store.hpp"

namespace ts::sign {

const CertificateStore& platform_certificate_store() {
    static const EmptyCertificateStore store;
    return store;
}

}  // namespace ts::sign
