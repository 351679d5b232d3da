export function NotFoundPage() {
  return (
    <section className="not-found">
      <h1>Halaman tidak ditemukan</h1>
      <p className="lede">Alamat yang Anda buka tidak tersedia.</p>
      <a className="btn primary" href="#/">
        Kembali ke beranda
      </a>
    </section>
  );
}
