# A new self-signed digital ID (RSA-2048 key, certificate, PKCS#12 file of
# 600,000 rounds) beside openssl making the same; a certificate viewer frame
# beside an empty one.
ts_add_benchmark(sign_ui ${CMAKE_CURRENT_SOURCE_DIR}/sign_ui.cpp LIBS ts_ui)
