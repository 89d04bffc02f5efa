#!/usr/bin/env bash
# Copies the game's fonts from their Debian packages into the font folder, each with
# its licence beside it ("Woodstamp.otf" and "Woodstamp.otf.LICENSE"). The bytes are the free
# font's own file, whatever its format; FreeType tells the formats apart by content.
#   tools/fonts/copy-fonts.sh [DEST]     (default: asset/fonts of this repository)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dest="${1:-$here/../../asset/fonts}"
mkdir -p "$dest"
while IFS=$'\t' read -r file package font licence; do
  [[ -z "$file" || "$file" == \#* ]] && continue
  if [[ ! -f "$font" ]]; then
    echo "copy-fonts: $font is missing; install the Debian package $package" >&2
    exit 1
  fi
  cp "$font" "$dest/$file"
  cp "$licence" "$dest/$file.LICENSE"
done < "$here/fonts.tsv"
