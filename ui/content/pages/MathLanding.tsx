import { Calculator, CircleCheck, Target, Zap } from 'lucide-react';
import { CardGrid, ContentPage, HighlightPanel, Hero, Section, SubjectCard, WhyList } from './PageParts';

const PATH = '/matematika';

export function MathLanding() {
  return (
    <ContentPage breadcrumb={[{ label: 'Matematika', path: PATH }]} relatedTo={PATH}>
      <Hero
        badge="Katalog Matematika Adaptif"
        title="Latihan Soal Matematika Adaptif & Pembahasan Lengkap"
        lede="Tingkatkan akurasi dan kecepatan matematika berhitung Anda. Algoritme Lumra memilih jenis soal yang memerlukan perbaikan pola konsep dan efisiensi waktu pengerjaan."
      />

      <Section title="Materi & Jenis Soal Matematika">
        <CardGrid columns={3}>
          <SubjectCard icon={Calculator} title="Aritmatika & Hitung Cepat">
            <p>Operasi hitung campuran, pecahan, persentase, desimal, dan estimasi hitung cepat.</p>
          </SubjectCard>
          <SubjectCard icon={Zap} title="Aljabar & Persamaan">
            <p>Persamaan linier, kuadrat, sistem persamaan variabel, dan penyederhanaan aljabar.</p>
          </SubjectCard>
          <SubjectCard icon={Target} title="Geometri & Pengukuran">
            <p>Luas, keliling, volume bangun datar &amp; ruang, sudut, dan perbandingan matematika.</p>
          </SubjectCard>
        </CardGrid>
      </Section>

      <HighlightPanel title="Sistem Latihan Berbasis Kelemahan">
        <WhyList
          items={[
            {
              icon: CircleCheck,
              lead: 'Dukungan Formula LaTeX:',
              text: 'Seluruh soal matematika dan opsi jawaban disajikan dengan format LaTeX presisi tinggi.',
            },
            {
              icon: CircleCheck,
              lead: 'Pembahasan Detail:',
              text: 'Menyajikan rumus, trik cepat, dan panduan langkah demi langkah.',
            },
          ]}
        />
      </HighlightPanel>
    </ContentPage>
  );
}
