# A new self-signed digital ID (RSA-2048 key, certificate, PKCS#12 file of
# 600,000 rounds) beside openssl making the same; a certificate viewer frame
# beside an empty one; the program's frame with the sign page's appearance
# preview and an imported picture beside one with no dialog.
ts_add_benchmark(sign_ui ${CMAKE_CURRENT_SOURCE_DIR}/sign_ui.cpp LIBS ts_ui)
