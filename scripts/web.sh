#!/usr/bin/env bash
# Sets up the machine, builds the browser version and serves it on 127.0.0.1; open the address it
# prints in a browser (on this machine, or through a forwarded port on a phone). PORT picks the port.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/setup-web.sh
JX_WEB_TESTS=OFF bash scripts/web-build.sh
cat build-web/site/sizes.txt
exec /usr/bin/python3 web/serve.py build-web/site --port "${PORT:-8080}"
