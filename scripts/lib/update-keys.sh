# Helpers for the key pair that signs update files. Source this file; it defines functions only.

# The text an update signature covers; the client checks the same (app/update/UpdateSignature.h).
# update_signed_text NAME SHA256HEX
update_signed_text() {
  printf 'Q4T-Pelkoran guncelleme imzasi 1\n%s\n%s\n' "$1" "$2"
}

# outside_repository PATH — fails (with a message) when PATH lies inside this repository,
# where a private key could be committed by mistake.
outside_repository() {
  local repo target
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
  target=$(realpath -m -- "$1")
  if [[ $target == "$repo" || $target == "$repo"/* ]]; then
    echo "Özel anahtar depo klasörünün içinde olamaz: $target (depo: $repo)" >&2
    return 1
  fi
}

# public_key_text PEMFILE — the base64 line of a public key PEM file, as [update] public_key
# may hold it.
public_key_text() {
  grep -v -- '-----' "$1" | tr -d '\n'
}
