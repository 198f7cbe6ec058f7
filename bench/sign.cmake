ts_add_benchmark(sign_certificates ${CMAKE_CURRENT_SOURCE_DIR}/sign_certificates.cpp LIBS ts_sign)
ts_add_benchmark(sign_verify ${CMAKE_CURRENT_SOURCE_DIR}/sign_verify.cpp LIBS ts_sign)
ts_add_benchmark(sign_identities ${CMAKE_CURRENT_SOURCE_DIR}/sign_identities.cpp LIBS ts_sign)
ts_add_benchmark(sign_pdf ${CMAKE_CURRENT_SOURCE_DIR}/sign_pdf.cpp LIBS ts_sign PkgConfig::LIBCRYPTO)
ts_add_benchmark(sign_changes ${CMAKE_CURRENT_SOURCE_DIR}/sign_changes.cpp LIBS ts_sign ts_mupdf_static)
ts_add_benchmark(sign_validate ${CMAKE_CURRENT_SOURCE_DIR}/sign_validate.cpp
                 LIBS ts_sign ts_organize PkgConfig::LIBCRYPTO)
