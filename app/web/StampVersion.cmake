# The service worker's cache is named after the build's files: a new build replaces the offline copy.
file(MD5 "${SITE}/dunkavor.wasm" wasm)
file(MD5 "${SITE}/dunkavor.data" data)
file(MD5 "${SITE}/dunkavor.js" js)
file(MD5 "${SITE}/index.html" page)
string(MD5 version "${wasm}${data}${js}${page}")
file(READ "${SITE}/sw.js" worker)
string(REPLACE "@BUILD_VERSION@" "${version}" worker "${worker}")
file(WRITE "${SITE}/sw.js" "${worker}")
