#!/usr/bin/env bash
# Installs the dependencies, builds and starts the desktop on the embedded demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
if [ -x build/host/lumeno ]; then
  exec build/host/lumeno --demo "$@"
fi
echo "O programa de demonstração ainda não está disponível nesta versão: só a biblioteca de base foi construída."
