import { Award, CalendarClock, ShieldCheck, Target } from 'lucide-react';
import { CardGrid, ContentPage, HighlightPanel, Hero, Section, SubjectCard, WhyList } from './PageParts';

export function AboutPage() {
  return (
    <ContentPage breadcrumb={[{ label: 'Tentang Lumra', path: '/tentang' }]}>
      <Hero
        badge="Tentang Platform"
        title="Metode Pembelajaran Adaptif Lumra"
        lede="Lumra adalah platform pembelajaran adaptif berbahasa Indonesia yang memadukan prinsip Spaced Repetition System (SRS) dan analisis kelemahan berbasis akurasi dan waktu pengerjaan."
      />

      <Section title="Filosofi & Pendekatan Produk">
        <p>
          Lumra bukan sekadar aplikasi kartu flashcard statis dan bukan bank soal acak. Kami percaya bahwa setiap
          pembelajar memiliki ingatan, akurasi, dan kecepatan berpikir yang unik. Oleh karena itu, Lumra memilih materi
          yang tepat pada momen yang paling optimal.
        </p>
        <CardGrid columns={2}>
          <SubjectCard icon={CalendarClock} title="Mode Hafalan (SRS SM-2)">
            <p>
              Menggunakan Active Recall sebelum jawaban dibuka. Penjadwalan ulasan berikutnya dihitung oleh algoritme
              server berbasis rating ingatan (Lupa, Sulit, Oke, Mudah).
            </p>
          </SubjectCard>
          <SubjectCard icon={Target} title="Mode Latihan (Keterampilan)">
            <p>
              Pilihan jawaban ditampilkan sejak awal. Server menilai akurasi per family (keluarga soal) dan waktu respons
              untuk memprioritaskan topik yang perlu diperbaiki.
            </p>
          </SubjectCard>
        </CardGrid>
      </Section>

      <HighlightPanel title="Standar Kualitas & Keamanan Data">
        <WhyList
          items={[
            {
              icon: ShieldCheck,
              lead: 'Privasi & Keamanan Kredensial:',
              text: 'Token autentikasi disimpan aman dengan cookie HttpOnly & Secure.',
            },
            {
              icon: Award,
              lead: 'Integritas Konten:',
              text: 'Bank soal dan kartu materi dikurasi serta divalidasi secara terstruktur untuk menjamin keakuratan kunci dan pembahasan.',
            },
          ]}
        />
      </HighlightPanel>
    </ContentPage>
  );
}
